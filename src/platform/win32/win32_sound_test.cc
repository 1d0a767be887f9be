// What the start-up sound hands to PlaySound, and when it hands nothing.
#include "platform/win32/win32_sound.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

namespace qlm {
namespace {

// One recorded call. It keeps the pointer, not the bytes, so a test can tell whether the very
// buffer it passed in came through.
struct Call {
  const unsigned char* image;
  std::uint32_t flags;
};

// A RIFF/WAVE image of a few silent 8-bit samples.
std::vector<unsigned char> SilentWave() {
  // A 44-byte header and 8 samples. The fill value 0x80 is the midpoint of unsigned 8-bit samples,
  // hence silence.
  std::vector<unsigned char> wave(44 + 8, 0x80);
  auto put = [&wave](std::size_t at, const void* bytes, std::size_t size) {
    std::memcpy(wave.data() + at, bytes, size);
  };
  // The RIFF size leaves out the tag and the size field themselves: 52 - 8 = 44.
  const std::uint32_t riff_size = static_cast<std::uint32_t>(wave.size() - 8);
  const std::uint32_t format_size = 16;
  const std::uint16_t pcm = 1, channels = 1, bits = 8, block = 1;
  const std::uint32_t rate = 8000, byte_rate = 8000, data_size = 8;
  put(0, "RIFF", 4);
  put(4, &riff_size, 4);
  put(8, "WAVEfmt ", 8);
  put(16, &format_size, 4);
  put(20, &pcm, 2);
  put(22, &channels, 2);
  put(24, &rate, 4);
  put(28, &byte_rate, 4);
  put(32, &block, 2);
  put(34, &bits, 2);
  put(36, "data", 4);
  put(40, &data_size, 4);
  return wave;
}

// Plays `sound` once through a recorder that takes PlaySoundW's place, so no audio device is
// needed and nothing is heard.
std::vector<Call> CallsOfPlay(std::span<const unsigned char> sound) {
  std::vector<Call> calls;
  Win32StartupSound player(
      sound, [&calls](const unsigned char* image, std::uint32_t flags) {
        calls.push_back({image, flags});
      });
  player.Play();
  return calls;
}

TEST(Win32StartupSoundTest, PlaysAWaveImageFromMemoryWithoutWaiting) {
  const std::vector<unsigned char> wave = SilentWave();
  const std::vector<Call> calls = CallsOfPlay(wave);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].image, wave.data());
  // SND_ASYNC 0x1, SND_NODEFAULT 0x2, SND_MEMORY 0x4.
  EXPECT_EQ(calls[0].flags, 0x7u);
}

TEST(Win32StartupSoundTest, LeavesPlaySoundAloneForBytesThatAreNoWave) {
  const std::array<unsigned char, 1> carried_sound = {0};
  // Only the form type at offset 8 changes; the RIFF tag and the sizes stay as they were.
  std::vector<unsigned char> not_wave = SilentWave();
  std::memcpy(not_wave.data() + 8, "AVI ", 4);
  const std::vector<unsigned char> wave = SilentWave();
  // Twelve bytes end right after "WAVE", so the tags match but no format or data chunk follows.
  const std::span<const unsigned char> cut_short(wave.data(), 12);

  EXPECT_TRUE(CallsOfPlay(carried_sound).empty());
  EXPECT_TRUE(CallsOfPlay({}).empty());
  EXPECT_TRUE(CallsOfPlay(not_wave).empty());
  EXPECT_TRUE(CallsOfPlay(cut_short).empty());
}

}  // namespace
}  // namespace qlm
