// The two ways a media example waits for its end: any key (esperatecla) or
// the window's close button (esperacierre). Both poll without pausing.
#ifndef CORVANE_MEDIA_WAITLOOPS_H
#define CORVANE_MEDIA_WAITLOOPS_H

#include "SDL.h"

// Any key ends the wait. *done is tested only once the queue is empty, so
// every pending event is read and dropped first; key releases, the close
// button and everything else change nothing. *done must be 0 on entry.
inline void esperatecla(SDL_Event *event, int *done)
{
    while (*done == 0) {
        while (SDL_PollEvent(event)) {
            if (event->type == SDL_KEYDOWN) {
                *done = 1;
            }
        }
    }
}

// A close request ends the wait, but only when it was the last event read
// before the queue ran empty: the type is looked at after an empty poll,
// which leaves *event as the last event read (type 0 before any).
inline void esperacierre(SDL_Event *event, int *done)
{
    *done = 0;
    while (*done == 0) {
        if (SDL_PollEvent(event) == 0) {
            if (event->type == SDL_QUIT) {
                *done = 1;
            }
        }
    }
}

#endif
