// The command's icon as the host decodes it (libtiff on Linux, the Windows
// Imaging Component on Windows), down to the pixels the window shows.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <filesystem>

#include "hostkit/path_rules.h"
#include "keyfold-host/icon_decoder.h"
#include "tests/support/temp_folder.h"

namespace {

std::array<std::uint8_t, 4> Pixel(const keyfold_host::IconImage& image, std::uint32_t x, std::uint32_t y) {
  const std::size_t at = 4 * (std::size_t(y) * image.width + x);
  return {image.bgra[at], image.bgra[at + 1], image.bgra[at + 2], image.bgra[at + 3]};
}

TEST(IconDecoderTest, GivesThePixelsTopRowFirstInBlueGreenRedAlpha) {
  keyfold_host::IconImage image;
  std::string why;
  ASSERT_TRUE(keyfold_host::DecodeIcon(hostkit::paths::ToFileSystem(KEYFOLD_ICON_FILE), &why, &image)) << why;
  ASSERT_EQ(image.width, 32u);
  ASSERT_EQ(image.height, 32u);
  ASSERT_EQ(image.bgra.size(), 32u * 32u * 4u);
  // res/make_icon.py draws the key's face, its edge on the left and the
  // fold at the top right on black; the fold's red and blue differ most.
  using P = std::array<std::uint8_t, 4>;
  EXPECT_EQ(Pixel(image, 0, 0), (P{0, 0, 0, 255}));
  EXPECT_EQ(Pixel(image, 5, 5), (P{230, 220, 214, 255}));
  EXPECT_EQ(Pixel(image, 3, 10), (P{92, 78, 70, 255}));
  EXPECT_EQ(Pixel(image, 22, 5), (P{230, 170, 120, 255}));
  EXPECT_EQ(Pixel(image, 22, 25), (P{230, 220, 214, 255})) << "a row near the bottom, where a picture upside down has black";
}

TEST(IconDecoderTest, LeavesTheImageAsItWasWhenTheFileIsNoIcon) {
  const keyfold_test::TempFolder folder("keyfold-icon");
  const std::filesystem::path file = folder.Path() / "not-a-tiff.tif";
  keyfold_test::WriteBytes(file, "II*");
  keyfold_host::IconImage image{1, 1, {1, 2, 3, 4}};
  std::string why;
  EXPECT_FALSE(keyfold_host::DecodeIcon(file, &why, &image));
  EXPECT_FALSE(why.empty());
  EXPECT_EQ(image.bgra, (std::vector<std::uint8_t>{1, 2, 3, 4}));
}

}  // namespace
