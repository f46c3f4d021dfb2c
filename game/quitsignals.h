// Ctrl-C (SIGINT) and SIGTERM, taken the same way by every program. SDL's
// own handler for them pushes its close request from inside the signal
// handler, on whichever thread the signal lands, and deadlocks when that
// thread is inside SDL's event queue; so the programs take both signals in
// a thread of their own instead.
#ifndef CORVANE_QUITSIGNALS_H
#define CORVANE_QUITSIGNALS_H

enum QuitSignalUse {
    // The first signal is a close request, as the window's close button
    // sends: for the programs that end on one. It is sent again every 0.1 s
    // until the program begins to exit.
    QUIT_SIGNAL_CLOSES,
    // The signal ends the program by its default action: for the programs
    // whose wait ignores a close request.
    QUIT_SIGNAL_ENDS,
};

// Called first in main, before SDL_Init and before any other thread starts.
// Until SDL's event queue is up, a signal has its default action in either
// use. So does every signal after the first, and any signal once the
// program has begun to exit: whatever the program is doing, a second Ctrl-C
// ends it at once. A signal that was ignored when the program started stays
// ignored.
void TakeQuitSignals(QuitSignalUse use);

#endif
