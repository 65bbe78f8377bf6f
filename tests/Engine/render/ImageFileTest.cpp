// Image files made here (PNG and TGA by FFmpeg's encoders, DDS written
// byte by byte) decode to the pixels they hold; broken files are refused
// with a message, never read past their end.
extern "C" {
#include <libavcodec/avcodec.h>
}
#include <gtest/gtest.h>
#include <unistd.h>

#include <zlib.h>

#include <filesystem>
#include <fstream>

#include "Engine/render/ImageFile.h"

namespace {

using yb::render::Image;

// 4 x 2 pixels: red, green, blue, white over half-transparent black.
Image Sample() {
  Image img;
  img.width = 4;
  img.height = 2;
  const uint8_t px[8][4] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 255, 255},
                            {0, 0, 0, 128},   {0, 0, 0, 128},   {0, 0, 0, 128},   {0, 0, 0, 128}};
  for (const auto& p : px) img.rgba.insert(img.rgba.end(), p, p + 4);
  return img;
}

// Sends one frame through a fresh codec context and returns the packet it yields, which for PNG
// and TGA is the complete file. A missing encoder or any failed step leaves the result empty, so a
// caller has to check for that before relying on the bytes.
std::vector<uint8_t> Encode(AVCodecID id, AVPixelFormat fmt, const Image& img) {
  std::vector<uint8_t> out;
  const AVCodec* codec = avcodec_find_encoder(id);
  if (!codec) return out;
  AVCodecContext* cc = avcodec_alloc_context3(codec);
  cc->width = img.width;
  cc->height = img.height;
  cc->pix_fmt = fmt;
  cc->time_base = {1, 25};
  AVFrame* f = av_frame_alloc();
  f->format = fmt;
  f->width = img.width;
  f->height = img.height;
  AVPacket* pkt = av_packet_alloc();
  if (avcodec_open2(cc, codec, nullptr) == 0 && av_frame_get_buffer(f, 0) == 0) {
    // RGBA and BGRA are the formats asked for here.
    for (int y = 0; y < img.height; ++y)
      for (int x = 0; x < img.width; ++x) {
        const uint8_t* s = &img.rgba[static_cast<size_t>(y * img.width + x) * 4];
        // Rows in the frame are linesize bytes apart, which may exceed width * 4 because FFmpeg
        // pads for alignment; the source rows are tightly packed.
        uint8_t* d = f->data[0] + y * f->linesize[0] + x * 4;
        const bool bgra = fmt == AV_PIX_FMT_BGRA;
        d[0] = bgra ? s[2] : s[0];
        d[1] = s[1];
        d[2] = bgra ? s[0] : s[2];
        d[3] = s[3];
      }
    // The null frame tells the encoder that no more input follows, so even one that holds frames
    // back must give up its packet. The bytes are copied out before the packet is freed.
    if (avcodec_send_frame(cc, f) == 0 && avcodec_send_frame(cc, nullptr) == 0 &&
        avcodec_receive_packet(cc, pkt) == 0)
      out.assign(pkt->data, pkt->data + pkt->size);
  }
  av_packet_free(&pkt);
  av_frame_free(&f);
  avcodec_free_context(&cc);
  return out;
}

// Stores x little-endian: 124 becomes 7C 00 00 00. The vector must already reach at + 4, since
// nothing here grows it.
void Put32(std::vector<uint8_t>& v, size_t at, uint32_t x) {
  for (int i = 0; i < 4; ++i) v[at + static_cast<size_t>(i)] = static_cast<uint8_t>(x >> (8 * i));
}

// An uncompressed 32-bit DDS: the 128-byte header, then B, G, R, A pixels.
std::vector<uint8_t> Dds(const Image& img) {
  // Zero-filled first, so every header field not set below reads as 0.
  std::vector<uint8_t> v(128, 0);
  v[0] = 'D', v[1] = 'D', v[2] = 'S', v[3] = ' ';
  Put32(v, 4, 124);                        // header size
  Put32(v, 8, 0x1 | 0x2 | 0x4 | 0x1000 | 0x8);  // caps, height, width, pixel format, pitch
  Put32(v, 12, static_cast<uint32_t>(img.height));
  Put32(v, 16, static_cast<uint32_t>(img.width));
  // Bytes per row: 16 for the 4-pixel sample.
  Put32(v, 20, static_cast<uint32_t>(img.width * 4));
  Put32(v, 76, 32);          // pixel format size
  Put32(v, 80, 0x40 | 0x1);  // RGB with alpha
  Put32(v, 88, 32);
  // The four masks apply to a pixel read as a little-endian word: red in 0x00ff0000 is the third
  // byte, blue in 0x000000ff the first. They must agree with the B, G, R, A order appended below.
  Put32(v, 92, 0x00ff0000);
  Put32(v, 96, 0x0000ff00);
  Put32(v, 100, 0x000000ff);
  Put32(v, 104, 0xff000000);
  Put32(v, 108, 0x1000);  // texture
  for (size_t i = 0; i + 3 < img.rgba.size(); i += 4)
    v.insert(v.end(), {img.rgba[i + 2], img.rgba[i + 1], img.rgba[i], img.rgba[i + 3]});
  return v;
}

class ImageFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes running at the same time out of each other's directory.
    dir = std::filesystem::temp_directory_path() / ("yb_image_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
  }
  void TearDown() override {
    // With an error code, a failed removal does not throw out of the teardown.
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  std::string Write(const std::string& name, const std::vector<uint8_t>& bytes) {
    const std::string path = (dir / name).string();
    // The temporary stream closes at the end of this statement, so the file is flushed before its
    // path is handed to a loader.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
    return path;
  }
  std::filesystem::path dir;
};

TEST_F(ImageFileTest, PngTgaAndDdsDecodeToTheirPixels) {
  const Image want = Sample();
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
  };
  // b.PNG holds the same kind of data as a.png, so it checks that the extension's case does not
  // matter. TGA stores its pixels blue first, hence BGRA.
  const Case cases[] = {
      {"a.png", Encode(AV_CODEC_ID_PNG, AV_PIX_FMT_RGBA, want)},
      {"b.PNG", Encode(AV_CODEC_ID_PNG, AV_PIX_FMT_RGBA, want)},
      {"c.tga", Encode(AV_CODEC_ID_TARGA, AV_PIX_FMT_BGRA, want)},
      {"d.dds", Dds(want)},
  };
  for (const Case& c : cases) {
    ASSERT_FALSE(c.bytes.empty()) << c.name << ": the test could not make the file";
    Image got;
    std::string error;
    ASSERT_TRUE(yb::render::LoadImageFile(Write(c.name, c.bytes), got, error)) << c.name << ": " << error;
    EXPECT_EQ(got.width, 4) << c.name;
    EXPECT_EQ(got.height, 2) << c.name;
    // An exact comparison of all 32 bytes, alpha 128 included, which works because all of these
    // formats are lossless.
    EXPECT_EQ(got.rgba, want.rgba) << c.name;
  }
}

TEST_F(ImageFileTest, BrokenFilesAreRefusedWithTheirName) {
  const std::vector<uint8_t> png = Encode(AV_CODEC_ID_PNG, AV_PIX_FMT_RGBA, Sample());
  std::vector<uint8_t> dds = Dds(Sample());
  Put32(dds, 12, 100000);  // a height far past the pixels held
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
  };
  // short.dds stops halfway through the 128-byte header, while tall.dds has a full header but only
  // 32 bytes of pixels. picture.gif is an intact PNG, so only its name can get it refused.
  const Case cases[] = {
      {"empty.png", {}},
      {"cut.png", std::vector<uint8_t>(png.begin(), png.begin() + static_cast<ptrdiff_t>(png.size() / 2))},
      {"text.tga", {'n', 'o', 't', ' ', 'a', 'n', ' ', 'i', 'm', 'a', 'g', 'e'}},
      {"short.dds", std::vector<uint8_t>(dds.begin(), dds.begin() + 64)},
      {"tall.dds", dds},
      {"picture.gif", png},
  };
  for (const Case& c : cases) {
    Image got;
    std::string error;
    EXPECT_FALSE(yb::render::LoadImageFile(Write(c.name, c.bytes), got, error)) << c.name;
    EXPECT_NE(error.find(c.name), std::string::npos) << error;
    EXPECT_TRUE(got.rgba.empty()) << c.name;
  }
}

// The big-endian counterpart of Put32, writing the low `bytes` bytes: 65500 (0xFFDC) gives FF DC
// for 2 and 00 00 FF DC for 4.
void PutBe(std::vector<uint8_t>& v, size_t at, uint32_t x, int bytes) {
  for (int i = 0; i < bytes; ++i) v[at + static_cast<size_t>(i)] = static_cast<uint8_t>(x >> (8 * (bytes - 1 - i)));
}

// A BMP header (40-byte info header, 24 bits) claiming w x h, then `tail`
// bytes of pixels: the file is tiny whatever it claims.
std::vector<uint8_t> Bmp(int32_t w, int32_t h, size_t tail) {
  // 54 is the 14-byte file header plus the 40-byte info header, and so also the pixel offset
  // stored at 10.
  std::vector<uint8_t> v(54, 0);
  v[0] = 'B', v[1] = 'M';
  Put32(v, 2, static_cast<uint32_t>(54 + tail));
  Put32(v, 10, 54);
  Put32(v, 14, 40);
  Put32(v, 18, static_cast<uint32_t>(w));
  Put32(v, 22, static_cast<uint32_t>(h));
  v[26] = 1;
  v[28] = 24;
  v.resize(54 + tail, 0x7f);
  return v;
}

TEST_F(ImageFileTest, PicturesWhoseHeaderLiesAboutTheirSizeAreRefusedBeforeDecoding) {
  Image sample = Sample();
  // JPEG: the frame header's sides (height then width, big-endian).
  std::vector<uint8_t> jpeg;
  std::string error;
  ASSERT_TRUE(yb::render::EncodeJpeg(sample, 90, jpeg, error)) << error;
  // FF C0 marks a baseline frame header: marker 2 bytes, length 2, precision 1, so height starts
  // at i + 5 and width at i + 7. Without a match the JPEG stays valid and its case below fails.
  for (size_t i = 0; i + 9 < jpeg.size(); ++i)
    if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xC0) {
      PutBe(jpeg, i + 5, 65500, 2);
      PutBe(jpeg, i + 7, 65500, 2);
      break;
    }
  // PNG: the IHDR sides, with the chunk's checksum made right again.
  std::vector<uint8_t> png = Encode(AV_CODEC_ID_PNG, AV_PIX_FMT_RGBA, sample);
  // 33 bytes are the 8-byte signature and the whole 25-byte IHDR chunk, so the patches below stay
  // in bounds.
  ASSERT_GT(png.size(), 33u);
  PutBe(png, 16, 65500, 4);
  PutBe(png, 20, 65500, 4);
  // The checksum covers the chunk's type and data, 4 + 13 = 17 bytes from offset 12, so it has to
  // be computed after both sides are written. With a stale one, the file could be refused for
  // corruption instead of size.
  PutBe(png, 29, static_cast<uint32_t>(crc32(0, png.data() + 12, 17)), 4);
  std::vector<uint8_t> tga = Encode(AV_CODEC_ID_TARGA, AV_PIX_FMT_BGRA, sample);
  ASSERT_GT(tga.size(), 18u);
  tga[12] = tga[13] = tga[14] = tga[15] = 0xFF;
  std::vector<uint8_t> wide = Dds(sample), many = Dds(sample);
  // One pixel past the side limit with a height of 1, so the pixel count stays small and only the
  // side can be at fault.
  Put32(wide, 16, yb::render::kMaxImageSide + 1);
  Put32(wide, 12, 1);
  Put32(many, 16, 4097);  // each side allowed, the pixel count not
  Put32(many, 12, 4097);
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
  };
  // huge.bmp claims 60000 x 60000 x 3 bytes, about 10.8 GB, yet carries 256. In tall.bmp the
  // negative height means rows stored top down, so the limit has to apply to its magnitude, 9000.
  const Case cases[] = {
      {"huge.jpg", jpeg},        {"huge.png", png},     {"huge.tga", tga},
      {"wide.dds", wide},        {"many.dds", many},    {"huge.bmp", Bmp(60000, 60000, 256)},
      {"tall.bmp", Bmp(4, -9000, 256)},
  };
  for (const Case& c : cases) {
    Image got;
    EXPECT_FALSE(yb::render::DecodeImage(c.name, c.bytes, got, error)) << c.name;
    // The wording shows that the size check refused the picture, not a decoder that ran out of
    // data.
    EXPECT_NE(error.find("larger than"), std::string::npos) << c.name << ": " << error;
    EXPECT_TRUE(got.rgba.empty()) << c.name;
  }
  // At the limit a picture still decodes.
  std::vector<uint8_t> edge = Bmp(yb::render::kMaxImageSide, 1, yb::render::kMaxImageSide * 3);
  Image got;
  EXPECT_TRUE(yb::render::DecodeImage("edge.bmp", edge, got, error)) << error;
  // Together with wide.dds, one pixel wider and refused, this fixes the side limit as inclusive.
  EXPECT_EQ(got.width, yb::render::kMaxImageSide);
}

}  // namespace
