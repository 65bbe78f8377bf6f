#pragma once
// Geometry of the logo screen: the picture, the progress gauge (background,
// bar, cover) and the opening movie. Positions are in the engine's 2D
// screen space (x to the right, y negative downwards) for a screen of W x H
// laid out as if it were 800 x 600; texture rectangles are in 1024ths.

struct LogoRect {
  float left = 0, top = 0, right = 0, bottom = 0;
  bool operator==(const LogoRect&) const = default;
};

// Render layers of the gauge parts and the movie.
constexpr int kLogoGaugeBgLayer = 805;
constexpr int kLogoGaugeLayer = 810;
constexpr int kLogoGaugeCoverLayer = 820;
constexpr int kLogoMovieLayer = 830;

LogoRect LogoPictureRect(float screenW, float screenH);
LogoRect LogoGaugeBgRect(float screenW, float screenH);
// The bar at progress p (it fills 208 reference pixels at p = 100).
LogoRect LogoGaugeRect(float screenW, float screenH, int progress);
LogoRect LogoGaugeCoverRect(float screenW, float screenH);
LogoRect LogoMovieRect();

LogoRect LogoGaugeBgTexture();
LogoRect LogoGaugeTexture(int progress);  // 206 texels at p = 100
LogoRect LogoGaugeCoverTexture();
// The crop of the 800 x 600 logo picture that keeps the window's aspect.
LogoRect LogoPictureCrop(int windowWidth, int windowHeight);
