// A Standard MIDI File writer: format 1, one track per part.
#ifndef CORVANE_ASSETS_MIDI_H
#define CORVANE_ASSETS_MIDI_H

#include <cstdint>
#include <string>
#include <vector>

class MidiTrack {
 public:
  explicit MidiTrack(std::string name) : name_(std::move(name)) {}
  void program(uint32_t tick, int channel, int program);
  void controller(uint32_t tick, int channel, int number, int value);
  void note(uint32_t tick, uint32_t length, int channel, int key, int velocity);
  // Meta events: tempo in beats per minute, time signature n/4.
  void tempo(uint32_t tick, double bpm);
  void meter(uint32_t tick, int beats);
  // The track's bytes, "MTrk" chunk included, ending at `end` ticks.
  std::vector<uint8_t> chunk(uint32_t end) const;

 private:
  struct Event {
    uint32_t tick;
    int order;  // note-offs first, then set-up events, then note-ons
    std::vector<uint8_t> bytes;
  };
  std::string name_;
  std::vector<Event> events_;
};

// Writes the tracks as one format-1 file with the given resolution.
bool write_midi(const std::string& path, const std::vector<MidiTrack>& tracks, int ticks_per_beat, uint32_t end);

#endif
