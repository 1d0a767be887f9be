/*
 * Tests the wave check and WavePlayer on small images built in memory, some of them damaged on
 * purpose. Tests that get as far as audio select SDL's dummy driver first, so no sound hardware is
 * needed.
 */
#include "platform/sdl/wave_player.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace qlm {
namespace {

// A short 8-bit mono wave image of silence.
std::vector<unsigned char> SilentWave(std::uint32_t samples) {
  std::vector<unsigned char> bytes;
  auto put = [&](const void* data, size_t size) {
    const auto* p = static_cast<const unsigned char*>(data);
    bytes.insert(bytes.end(), p, p + size);
  };
  // Numbers are copied in the host's byte order, which matches the format's only on a
  // little-endian machine.
  auto u32 = [&](std::uint32_t v) { put(&v, 4); };
  auto u16 = [&](std::uint16_t v) { put(&v, 2); };
  put("RIFF", 4);
  // The size counts what follows these first 8 bytes: the 44-byte header less 8, plus the samples.
  // Eight samples give 44.
  u32(36 + samples);
  put("WAVEfmt ", 8);
  u32(16);
  u16(1);     // PCM
  u16(1);     // mono
  u32(8000);  // samples per second
  u32(8000);  // bytes per second
  u16(1);     // block alignment
  u16(8);     // bits per sample
  put("data", 4);
  u32(samples);
  // Unsigned 8-bit samples rest at 128, not at 0.
  bytes.insert(bytes.end(), samples, 128);
  return bytes;
}

TEST(WavePlayerTest, RecognisesWaveImages) {
  const std::vector<unsigned char> single_zero = {0};
  EXPECT_FALSE(IsWaveImage(single_zero));
  EXPECT_FALSE(IsWaveImage({}));
  std::vector<unsigned char> not_wave = SilentWave(8);
  // Offset 8 holds the "WAVE" tag; "RIFF" stays intact.
  std::memcpy(not_wave.data() + 8, "AVI ", 4);
  EXPECT_FALSE(IsWaveImage(not_wave));
  EXPECT_TRUE(IsWaveImage(SilentWave(8)));
}

TEST(WavePlayerTest, InvalidBytesPlayNothing) {
  const std::vector<unsigned char> single_zero = {0};
  WavePlayer sound;
  EXPECT_FALSE(sound.Play(single_zero));
}

TEST(WavePlayerTest, ValidWaveStartsPlaying) {
  ::setenv("SDL_AUDIODRIVER", "dummy", 1);
  const std::vector<unsigned char> wave = SilentWave(80000);  // ten seconds
  // Destroyed while the sound is still playing.
  WavePlayer sound;
  EXPECT_TRUE(sound.Play(wave));
}

TEST(WavePlayerTest, DamagedWaveFailsQuietly) {
  ::setenv("SDL_AUDIODRIVER", "dummy", 1);
  std::vector<unsigned char> wave = SilentWave(100);
  std::memcpy(wave.data() + 12, "junk", 4);  // no "fmt " chunk any more
  WavePlayer sound;
  EXPECT_FALSE(sound.Play(wave));
}

}  // namespace
}  // namespace qlm
