// The two tunes, composed here from a chord chart and a few seeded choices:
// a two-bar motif per section that follows the chords, a bass line, pads,
// arpeggios, brass stabs and drums. Nothing is taken from existing music.
#include "generator.h"
#include "midi.h"
#include "random.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

const int kBeat = 480;        // ticks per quarter note
const int kBar = 4 * kBeat;
const int kSixteenth = kBeat / 4;
const int kEighth = kBeat / 2;

// Channels of the parts; 9 is General MIDI's percussion channel.
enum { kLead = 0, kBrass = 1, kBass = 2, kPad = 3, kArp = 4, kDrums = 9 };

// A chord as the scale degree of its root (0 = tonic) in a minor key;
// `dominant` raises the seventh degree (the major chord on the fifth).
struct Chord {
  int root;
  bool dominant;
};

enum class Lead { None, MotifA, MotifB, MotifAHarmony };
enum class Beat { None, Light, Drive, Half };

struct Section {
  std::vector<Chord> chords;  // one per bar
  Lead lead;
  Beat beat;
  bool arp, pad, stabs, gallop;
};

struct Style {
  uint64_t seed;
  double bpm;
  // Loudness as a factor on the output's amplitude. The synthesiser's gain
  // goes as the square of a channel's volume, so the volumes take its root.
  double level = 1.0;
  int tonic;  // MIDI key of the tonic in the bass octave
  int lead_octaves;  // how many octaves above the bass the melody lies
  int lead_program, brass_program, bass_program, pad_program, arp_program;
  std::vector<Section> sections;
};

// A note of a motif: length in eighths, pitch as scale steps above the
// chord's root, or a rest.
struct MotifNote {
  int eighths;
  int offset;
  bool rest;
};
using Motif = std::vector<MotifNote>;  // two bars

const int kMinor[7] = {0, 2, 3, 5, 7, 8, 10};

int scale_key(int tonic, int degree, bool dominant) {
  int octave = degree >= 0 ? degree / 7 : -((-degree + 6) / 7);
  int d = degree - octave * 7;
  int key = tonic + 12 * octave + kMinor[d];
  if (dominant && d == 6) {
    key += 1;  // the leading tone
  }
  return key;
}

// Rhythms of one bar, in eighths: steadier ones for the main theme, busier
// ones for the second.
const std::vector<std::vector<int>> kSteady = {{3, 1, 2, 2}, {2, 1, 1, 2, 2}, {3, 3, 2}, {2, 2, 1, 1, 2}};
const std::vector<std::vector<int>> kBusy = {{1, 1, 2, 1, 1, 2}, {1, 1, 1, 1, 2, 2}, {2, 1, 1, 1, 1, 2}, {1, 2, 1, 2, 2}};

Motif make_motif(Rng& rng, bool busy) {
  Motif m;
  int offset = 4;  // start on the fifth
  for (int bar = 0; bar < 2; ++bar) {
    const std::vector<int>& r = busy ? kBusy[rng.below(4)] : kSteady[rng.below(4)];
    int pos = 0;
    for (size_t i = 0; i < r.size(); ++i) {
      bool strong = pos % 2 == 0;
      if (strong) {
        // A chord tone near the last note, rarely the same one twice.
        static const int tones[] = {0, 2, 4, 7, 9};
        int best = tones[0], best_d = 99;
        int want = offset + rng.below(7) - 3;
        for (int t : tones) {
          int d = std::abs(t - want) + (t == offset && rng.chance(0.7) ? 3 : 0);
          if (d < best_d) {
            best = t, best_d = d;
          }
        }
        offset = best;
      } else {
        offset += rng.chance(0.5) ? 1 : -1;
      }
      bool rest = bar == 1 && i == r.size() - 1 && rng.chance(0.35);
      m.push_back({r[i], offset, rest});
      pos += r[i];
    }
  }
  return m;
}

struct Composer {
  const Style& style;
  Rng rng;
  std::vector<MidiTrack> tracks;
  Motif motif_a, motif_b;
  int last_lead = 4;  // last melody degree, to keep the line smooth

  explicit Composer(const Style& s) : style(s), rng(s.seed) {
    tracks.emplace_back("tempo");
    tracks.emplace_back("lead");
    tracks.emplace_back("brass");
    tracks.emplace_back("bass");
    tracks.emplace_back("pad");
    tracks.emplace_back("arpeggio");
    tracks.emplace_back("drums");
    tracks[0].tempo(0, s.bpm);
    tracks[0].meter(0, 4);
    const int programs[] = {s.lead_program, s.brass_program, s.bass_program, s.pad_program, s.arp_program};
    const int channels[] = {kLead, kBrass, kBass, kPad, kArp};
    const int volumes[] = {104, 80, 110, 70, 64};
    for (int i = 0; i < 5; ++i) {
      tracks[1 + i].program(0, channels[i], programs[i]);
      tracks[1 + i].controller(0, channels[i], 7, volume(volumes[i]));
      tracks[1 + i].controller(0, channels[i], 91, 40);
    }
    tracks[6].controller(0, kDrums, 7, volume(110));
    motif_a = make_motif(rng, false);
    motif_b = make_motif(rng, true);
  }

  int volume(int full) const { return static_cast<int>(std::lround(full * std::sqrt(style.level))); }

  int vel(int base) { return base + rng.below(11) - 5; }

  MidiTrack& track(int channel) {
    switch (channel) {
      case kLead: return tracks[1];
      case kBrass: return tracks[2];
      case kBass: return tracks[3];
      case kPad: return tracks[4];
      case kArp: return tracks[5];
      default: return tracks[6];
    }
  }

  // The melody degree nearest the last one for a chord-relative offset.
  int place(int root, int offset) {
    int d = root + offset;
    while (d - last_lead > 4) {
      d -= 7;
    }
    while (last_lead - d > 4) {
      d += 7;
    }
    while (d < 0) {
      d += 7;
    }
    while (d > 12) {
      d -= 7;
    }
    last_lead = d;
    return d;
  }

  void melody(uint32_t start, const Section& s, const Motif& motif, bool harmony) {
    const int lead_tonic = style.tonic + 12 * style.lead_octaves;
    int bars = static_cast<int>(s.chords.size());
    for (int phrase = 0; phrase < bars; phrase += 2) {
      bool cadence = phrase + 2 >= bars && bars >= 4;
      int lift = (phrase / 2) % 4 == 2 ? 2 : 0;  // the third phrase climbs
      uint32_t t = start + phrase * kBar;
      if (cadence) {
        // Close on the chord: a short pickup, then a held note.
        const Chord& c = s.chords[phrase];
        const Chord& last = s.chords[phrase + 1];
        int steps[] = {4, 2, 1, 0};
        for (int i = 0; i < 4; ++i) {
          int d = place(c.root, steps[i] + 2);
          track(kLead).note(t + i * kBeat, kBeat - 20, kLead, scale_key(lead_tonic, d, c.dominant), vel(96));
        }
        int d = place(last.root, 0);
        track(kLead).note(t + kBar, kBar - 60, kLead, scale_key(lead_tonic, d, last.dominant), vel(100));
        if (harmony) {
          track(kBrass).note(t + kBar, kBar - 60, kBrass, scale_key(lead_tonic, d - 2, last.dominant), vel(80));
        }
        continue;
      }
      uint32_t pos = 0;
      for (const MotifNote& n : motif) {
        int bar = static_cast<int>(pos / 8);
        const Chord& c = s.chords[std::min(bars - 1, phrase + bar)];
        uint32_t len = n.eighths * kEighth;
        if (!n.rest) {
          int d = place(c.root, n.offset + lift);
          int key = scale_key(lead_tonic, d, c.dominant);
          int accent = pos % 4 == 0 ? 104 : 92;
          track(kLead).note(t + pos * kEighth, len - 24, kLead, key, vel(accent));
          if (harmony) {
            track(kBrass).note(t + pos * kEighth, len - 24, kBrass, scale_key(lead_tonic, d - 2, c.dominant),
                               vel(accent - 18));
          }
        }
        pos += n.eighths;
      }
    }
  }

  void bass(uint32_t start, const Section& s) {
    static const int drive[8] = {0, 0, 12, 0, 0, 0, 7, 12};
    for (size_t b = 0; b < s.chords.size(); ++b) {
      const Chord& c = s.chords[b];
      int root = scale_key(style.tonic, c.root, c.dominant);
      uint32_t t = start + b * kBar;
      if (s.beat == Beat::Half || s.beat == Beat::None) {
        track(kBass).note(t, kBeat * 3 - 30, kBass, root, vel(96));
        track(kBass).note(t + 3 * kBeat, kBeat - 30, kBass, root + 7, vel(86));
        continue;
      }
      if (s.gallop) {
        for (int beat = 0; beat < 4; ++beat) {
          int k = beat == 3 ? root + 7 : root;
          track(kBass).note(t + beat * kBeat, kEighth - 20, kBass, k, vel(104));
          track(kBass).note(t + beat * kBeat + kEighth, kSixteenth - 10, kBass, k, vel(88));
          track(kBass).note(t + beat * kBeat + kEighth + kSixteenth, kSixteenth - 10, kBass, k + 12, vel(90));
        }
        continue;
      }
      for (int e = 0; e < 8; ++e) {
        track(kBass).note(t + e * kEighth, kEighth - 30, kBass, root + drive[e], vel(e % 2 ? 88 : 104));
      }
    }
  }

  void harmony(uint32_t start, const Section& s) {
    const int pad_tonic = style.tonic + 12;
    const int arp_tonic = style.tonic + 24;
    static const int arp[16] = {0, 2, 4, 7, 4, 2, 0, 2, 4, 7, 9, 7, 4, 2, 4, 7};
    for (size_t b = 0; b < s.chords.size(); ++b) {
      const Chord& c = s.chords[b];
      uint32_t t = start + b * kBar;
      if (s.pad) {
        for (int off : {0, 2, 4}) {
          int d = c.root > 3 ? c.root - 7 + off : c.root + off;
          track(kPad).note(t, kBar - 10, kPad, scale_key(pad_tonic, d + 7, c.dominant), vel(62));
        }
      }
      if (s.arp) {
        for (int i = 0; i < 16; ++i) {
          int d = (c.root > 3 ? c.root - 7 : c.root) + arp[i];
          track(kArp).note(t + i * kSixteenth, kSixteenth - 10, kArp, scale_key(arp_tonic, d, c.dominant),
                           vel(i % 4 == 0 ? 64 : 50));
        }
      }
      if (s.stabs) {
        const int hits[] = {0, 3, 6, 12};
        for (int h : hits) {
          for (int off : {0, 2, 4}) {
            int d = (c.root > 3 ? c.root - 7 : c.root) + off + 7;
            track(kBrass).note(t + h * kSixteenth, kSixteenth * 2 - 20, kBrass,
                               scale_key(pad_tonic, d, c.dominant), vel(h == 0 ? 92 : 80));
          }
        }
      }
    }
  }

  void drums(uint32_t start, const Section& s, bool first) {
    enum { kKick = 36, kSnare = 38, kClap = 39, kHat = 42, kOpenHat = 46, kCrash = 49, kRide = 51 };
    const int bars = static_cast<int>(s.chords.size());
    MidiTrack& d = track(kDrums);
    auto hit = [&](uint32_t t, int key, int v) { d.note(t, kSixteenth, kDrums, key, vel(v)); };
    for (int b = 0; b < bars; ++b) {
      uint32_t t = start + b * kBar;
      if (b == 0 && !first) {
        hit(t, kCrash, 100);
      }
      bool fill = b == bars - 1 && s.beat != Beat::None;
      for (int step = 0; step < 16; ++step) {
        uint32_t at = t + step * kSixteenth;
        if (fill && step >= 12) {
          static const int toms[] = {50, 48, 47, 45};
          hit(at, step % 2 ? kSnare : toms[step - 12], 90 + (step - 12) * 6);
          continue;
        }
        switch (s.beat) {
          case Beat::None:
            break;
          case Beat::Light:
            if (step == 0 || step == 8) hit(at, kKick, 90);
            if (step % 4 == 0) hit(at, kRide, step % 8 == 0 ? 70 : 56);
            if (step == 12) hit(at, kClap, 70);
            break;
          case Beat::Half:
            if (step == 0 || step == 10) hit(at, kKick, 100);
            if (step == 8) hit(at, kSnare, 100);
            if (step % 2 == 0) hit(at, kHat, 60);
            break;
          case Beat::Drive:
            if (step == 0 || step == 8 || step == 10 || (step == 6 && b % 2 == 1)) hit(at, kKick, 108);
            if (step == 4 || step == 12) hit(at, kSnare, 104);
            if (step % 2 == 0 && !(step == 14 && b % 2 == 1)) hit(at, kHat, step % 4 == 0 ? 78 : 62);
            if (step == 14 && b % 2 == 1) hit(at, kOpenHat, 72);
            break;
        }
      }
    }
  }

  uint32_t compose() {
    uint32_t t = 0;
    bool first = true;
    for (const Section& s : style.sections) {
      if (s.lead == Lead::MotifA || s.lead == Lead::MotifAHarmony) {
        melody(t, s, motif_a, s.lead == Lead::MotifAHarmony);
      } else if (s.lead == Lead::MotifB) {
        melody(t, s, motif_b, false);
      }
      bass(t, s);
      harmony(t, s);
      drums(t, s, first);
      first = false;
      t += static_cast<uint32_t>(s.chords.size()) * kBar;
    }
    return t;
  }
};

bool write_tune(const std::string& path, const Style& style) {
  Composer c(style);
  uint32_t end = c.compose();
  return write_midi(path, c.tracks, kBeat, end);
}

}  // namespace

// The game's tune: D minor at 150 beats a minute, a driving rock beat with
// a saw lead and brass, 48 bars (about 77 seconds) before it loops.
bool write_game_tune(const std::string& path) {
  const Chord i{0, false}, iv{3, false}, v{4, false}, V{4, true}, VI{5, false}, III{2, false}, VII{6, false};
  Style s;
  s.seed = 150;
  s.bpm = 150;
  s.level = 0.5;  // leaves room for the sound effects (main.cpp)
  s.tonic = 38;  // D
  s.lead_octaves = 2;
  s.lead_program = 81;   // sawtooth lead
  s.brass_program = 61;  // brass section
  s.bass_program = 38;   // synth bass
  s.pad_program = 48;    // strings
  s.arp_program = 80;    // square lead, played softly
  const std::vector<Chord> a = {i, VI, III, VII, i, VI, iv, V};
  const std::vector<Chord> b = {VI, VII, v, i, iv, VII, III, V};
  s.sections = {
      {{i, VI, VII, V}, Lead::None, Beat::Half, true, false, false, false},
      {a, Lead::MotifA, Beat::Drive, false, true, false, false},
      {b, Lead::MotifB, Beat::Drive, true, true, true, true},
      {a, Lead::MotifAHarmony, Beat::Drive, false, true, false, false},
      {{i, VI, iv, V}, Lead::None, Beat::Light, true, true, false, false},
      {b, Lead::MotifB, Beat::Drive, true, false, true, true},
      {a, Lead::MotifAHarmony, Beat::Drive, true, true, true, false},
  };
  return write_tune(path, s);
}

// The music example's tune: A minor at 112 beats a minute, piano over
// a warm pad, harp and guitar, 32 bars (about 69 seconds).
bool write_demo_tune(const std::string& path) {
  const Chord i{0, false}, iv{3, false}, v{4, false}, V{4, true}, VI{5, false}, III{2, false}, VII{6, false};
  Style s;
  s.seed = 112;
  s.bpm = 112;
  s.tonic = 45;  // A
  s.lead_octaves = 1;
  s.lead_program = 0;    // grand piano
  s.brass_program = 24;  // nylon guitar
  s.bass_program = 33;   // finger bass
  s.pad_program = 89;    // warm pad
  s.arp_program = 46;    // harp
  const std::vector<Chord> a = {i, VI, III, VII, i, VI, VII, V};
  const std::vector<Chord> b = {VI, VII, v, i, iv, VII, III, V};
  s.sections = {
      {{i, VI, III, V}, Lead::None, Beat::None, true, true, false, false},
      {a, Lead::MotifA, Beat::Light, true, true, false, false},
      {b, Lead::MotifB, Beat::Half, false, true, true, false},
      {a, Lead::MotifAHarmony, Beat::Light, true, true, false, false},
      {{iv, VII, V, i}, Lead::None, Beat::None, true, true, false, false},
  };
  return write_tune(path, s);
}
