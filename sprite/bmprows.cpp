#include "bmprows.h"

Uint32 bmpnumber(const Uint8* bytes, int count)
{
    Uint32 value = 0;
    for (int i = count - 1; i >= 0; i--) {
        value = (value << 8) | bytes[i];
    }
    return value;
}

bool rowsinfile(SDL_RWops* source)
{
    Uint8 header[34];
    int start = SDL_RWtell(source);
    int got = SDL_RWread(source, header, 1, sizeof header);
    int end = SDL_RWseek(source, 0, RW_SEEK_END);
    SDL_RWseek(source, start, RW_SEEK_SET);
    if (got < 26 || header[0] != 'B' || header[1] != 'M') {
        return true;
    }
    Uint64 width, height, bits;
    if (bmpnumber(header + 14, 4) == 12) {  // the old header, of 16-bit fields
        width = bmpnumber(header + 18, 2);
        height = bmpnumber(header + 20, 2);
        bits = bmpnumber(header + 24, 2);
    } else {
        if (got < 34 || (bmpnumber(header + 30, 4) != 0 && bmpnumber(header + 30, 4) != 3)) {
            return true;  // a header cut short, or a compressed picture
        }
        Sint32 w = (Sint32)bmpnumber(header + 18, 4);
        Sint32 h = (Sint32)bmpnumber(header + 22, 4);
        width = w < 0 ? 0 : (Uint64)w;  // a negative width is no picture at all
        height = h < 0 ? (Uint64)(-(Sint64)h) : (Uint64)h;  // negative: rows top-down
        bits = bmpnumber(header + 28, 2);
    }
    if (width == 0 || height == 0) {
        return true;  // no rows to hold; both libraries refuse the size themselves
    }
    if (bits == 15) {
        bits = 16;  // 5-5-5 pixels take two bytes
    }
    Uint64 row = (width * bits + 31) / 32 * 4;
    Uint64 last = (width * bits + 7) / 8;
    Uint64 offset = bmpnumber(header + 10, 4);
    if (row == 0) {
        return true;  // no bits per pixel: no rows to hold
    }
    if (start < 0 || end < start || offset + last > (Uint64)(end - start)) {
        return false;
    }
    // Divided rather than multiplied: height times row can pass 64 bits.
    return height - 1 <= ((Uint64)(end - start) - offset - last) / row;
}
