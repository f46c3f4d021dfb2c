/*
 * Collects musical events as ready-made MIDI bytes stamped with absolute ticks, then serialises
 * them. Events may be added in any time order, because chunk sorts a copy and only there turns
 * ticks into the delta times the format stores. write_midi puts the file header in front of the
 * tracks' chunks and cuts them at one common end.
 */
#include "midi.h"

#include "canvas.h"

#include <algorithm>
#include <cmath>

void MidiTrack::program(uint32_t tick, int channel, int program) {
  events_.push_back({tick, 1, {static_cast<uint8_t>(0xC0 | channel), static_cast<uint8_t>(program)}});
}

void MidiTrack::controller(uint32_t tick, int channel, int number, int value) {
  events_.push_back({tick, 1,
                     {static_cast<uint8_t>(0xB0 | channel), static_cast<uint8_t>(number), static_cast<uint8_t>(value)}});
}

// The release gets order 0 and the strike order 2, so when one note ends on the tick where the
// same key starts again, the old one is released first. Velocity stays at 1 or more because a
// note-on with velocity 0 means note-off.
void MidiTrack::note(uint32_t tick, uint32_t length, int channel, int key, int velocity) {
  key = std::clamp(key, 0, 127);
  velocity = std::clamp(velocity, 1, 127);
  events_.push_back(
      {tick, 2, {static_cast<uint8_t>(0x90 | channel), static_cast<uint8_t>(key), static_cast<uint8_t>(velocity)}});
  events_.push_back({tick + length, 0, {static_cast<uint8_t>(0x80 | channel), static_cast<uint8_t>(key), 0}});
}

void MidiTrack::tempo(uint32_t tick, double bpm) {
  // MIDI stores microseconds per beat in three bytes: 120 bpm gives 500000, written as 07 A1 20.
  uint32_t us = static_cast<uint32_t>(std::lround(60000000.0 / bpm));
  events_.push_back({tick, 1,
                     {0xFF, 0x51, 0x03, static_cast<uint8_t>(us >> 16), static_cast<uint8_t>(us >> 8),
                      static_cast<uint8_t>(us)}});
}

void MidiTrack::meter(uint32_t tick, int beats) {
  // The denominator is stored as a power of two, so 2 means quarter notes.
  events_.push_back({tick, 1, {0xFF, 0x58, 0x04, static_cast<uint8_t>(beats), 2, 24, 8}});
}

// Writes seven bits per byte, highest group first, with the top bit set on each byte but the last:
// 200 becomes 81 48. Five bytes are enough for 32 bits.
static void put_vlq(std::vector<uint8_t>& out, uint32_t v) {
  uint8_t buf[5];
  int n = 0;
  buf[n++] = v & 0x7f;
  while (v >>= 7) {
    buf[n++] = 0x80 | (v & 0x7f);
  }
  while (n--) {
    out.push_back(buf[n]);
  }
}

static void put_be32(std::vector<uint8_t>& out, uint32_t v) {
  for (int s = 24; s >= 0; s -= 8) {
    out.push_back(static_cast<uint8_t>(v >> s));
  }
}

std::vector<uint8_t> MidiTrack::chunk(uint32_t end) const {
  std::vector<Event> ev = events_;
  // A stable sort keeps events of equal tick and order in the sequence they were added.
  std::stable_sort(ev.begin(), ev.end(), [](const Event& a, const Event& b) {
    return a.tick != b.tick ? a.tick < b.tick : a.order < b.order;
  });
  std::vector<uint8_t> body;
  // Track name.
  body.push_back(0);
  body.push_back(0xFF);
  body.push_back(0x03);
  put_vlq(body, static_cast<uint32_t>(name_.size()));
  body.insert(body.end(), name_.begin(), name_.end());
  uint32_t now = 0;
  for (const Event& e : ev) {
    // Events past the end are pulled back to it, so a long note is still released. Ticks stay in
    // ascending order, which keeps the unsigned difference below from wrapping.
    uint32_t t = std::min(e.tick, end);
    put_vlq(body, t - now);
    now = t;
    body.insert(body.end(), e.bytes.begin(), e.bytes.end());
  }
  put_vlq(body, end - now);
  body.push_back(0xFF);
  body.push_back(0x2F);
  body.push_back(0x00);
  std::vector<uint8_t> out = {'M', 'T', 'r', 'k'};
  // The chunk length precedes the body, which is therefore built first.
  put_be32(out, static_cast<uint32_t>(body.size()));
  out.insert(out.end(), body.begin(), body.end());
  return out;
}

bool write_midi(const std::string& path, const std::vector<MidiTrack>& tracks, int ticks_per_beat, uint32_t end) {
  std::vector<uint8_t> out = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1};
  out.push_back(static_cast<uint8_t>(tracks.size() >> 8));
  out.push_back(static_cast<uint8_t>(tracks.size()));
  out.push_back(static_cast<uint8_t>(ticks_per_beat >> 8));
  out.push_back(static_cast<uint8_t>(ticks_per_beat));
  for (const MidiTrack& t : tracks) {
    std::vector<uint8_t> c = t.chunk(end);
    out.insert(out.end(), c.begin(), c.end());
  }
  return write_file(path, out.data(), out.size());
}
