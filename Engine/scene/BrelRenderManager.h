#pragma once
// The render system. Headless there is no window to draw into: rendering a
// frame only counts it, and the primary window reports its recorded size.
#include <cstdint>

class BrelRenderWindow {
 public:
  bool IsFullScreen() const { return fullScreen_; }
  void SetFullScreen(bool on) { fullScreen_ = on; }
  // The native window handle; 0 headless.
  uintptr_t GetHandle() const { return 0; }
  void SetSize(int w, int h) { width_ = w; height_ = h; }
  int GetWidth() const { return width_; }
  int GetHeight() const { return height_; }

 private:
  bool fullScreen_ = false;
  int width_ = 800;
  int height_ = 600;
};

class BrelRenderSystem {
 public:
  BrelRenderWindow* GetPrimaryRenderWindow() { return &window_; }
  // Draws the current scene: a no-op headless.
  void RenderOneFrame() { ++frames_; }
  int64_t GetFrameCount() const { return frames_; }

 private:
  BrelRenderWindow window_;
  int64_t frames_ = 0;
};

class BrelRenderManager {
 public:
  static BrelRenderManager& GetSingleton() {
    static BrelRenderManager m;
    return m;
  }
  BrelRenderSystem* GetRenderSystem() { return &system_; }

 private:
  BrelRenderSystem system_;
};
