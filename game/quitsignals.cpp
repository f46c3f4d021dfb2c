#include "quitsignals.h"

#ifndef _WIN32

#include <pthread.h>
#include <signal.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

#include "SDL.h"

static QuitSignalUse quit_use;
static sigset_t quit_signals;  // the signals taken: SIGINT and SIGTERM unless ignored at start
static pthread_mutex_t quit_lock = PTHREAD_MUTEX_INITIALIZER;
static int quit_ending;  // set under quit_lock once the main thread has begun to exit

// exit() destroys the exiting thread's thread_local objects before it runs
// any atexit handler, so this destructor, on the main thread, marks the
// start of the ending before SDL_Quit can take the event queue down.
struct EndingMark {
    bool armed;
    ~EndingMark()
    {
        if (armed) {
            pthread_mutex_lock(&quit_lock);
            quit_ending = 1;
            pthread_mutex_unlock(&quit_lock);
        }
    }
};
static thread_local EndingMark ending_mark;

// The signal's default action, as if nothing had taken it. Also installed
// as the two signals' handler, only so that SDL leaves them alone (it takes
// over a signal whose action is the default): with them blocked in every
// thread it runs only on a thread that unblocked them. Every call in it is
// safe in a signal handler.
//
// SDL_Init, on the main thread, looks at the action and puts SDL's own
// handler in when it is the default. Should it do so between the reset and
// the raise, the raise finds SDL's handler, which only queues a close
// request and returns; so the default action is put back and the signal
// raised again.
static void EndBy(int sig)
{
    sigset_t one;
    sigemptyset(&one);
    sigaddset(&one, sig);
    for (int tries = 0; tries < 1000; tries++) {
        signal(sig, SIG_DFL);
        pthread_sigmask(SIG_UNBLOCK, &one, NULL);
        raise(sig);
    }
    _exit(128 + sig);  // not reached: the default action of both is to end the process
}

// Fails while SDL's event queue is not up (before SDL_Init) or full.
static int PushCloseRequest()
{
    SDL_Event event;
    memset(&event, 0, sizeof event);
    event.type = SDL_QUIT;
    return SDL_PushEvent(&event) == 0;
}

// A close request that another event follows before the queue runs empty
// does not end the wait of noisedemo or cddemo (a new window's first events
// can come just after it), so once asked the close request is repeated, as
// a user clicks again, until the program begins to exit.
static const long REPEAT_NS = 100 * 1000 * 1000;

// Only the first signal, before the exit, can be a close request. A later
// one, or one once the exit has begun, ends the program by its default
// action: a program that has stopped polling, or hangs in an exit handler,
// could otherwise only be killed, and a second Ctrl-C is how a terminal
// user asks for that.
static void* QuitSignalThread(void* unused)
{
    (void)unused;
    int asked = 0;  // the first signal went out as a close request
    for (;;) {
        int sig;
        if (asked) {
            struct timespec wait = {0, REPEAT_NS};
            sig = sigtimedwait(&quit_signals, NULL, &wait);
        } else if (sigwait(&quit_signals, &sig) != 0) {
            continue;
        }
        pthread_mutex_lock(&quit_lock);
        if (sig < 0) {
            if (quit_ending == 0) {
                PushCloseRequest();
            }
        } else if (asked || quit_ending || quit_use == QUIT_SIGNAL_ENDS || !PushCloseRequest()) {
            EndBy(sig);
        } else {
            asked = 1;
        }
        pthread_mutex_unlock(&quit_lock);
    }
    return NULL;
}

void TakeQuitSignals(QuitSignalUse use)
{
    quit_use = use;
    ending_mark.armed = true;
    sigemptyset(&quit_signals);
    const int wanted[] = {SIGINT, SIGTERM};
    int taken = 0;
    for (int sig : wanted) {
        struct sigaction now;
        if (sigaction(sig, NULL, &now) == 0 && now.sa_handler != SIG_IGN) {
            sigaddset(&quit_signals, sig);
            taken++;
        }
    }
    if (taken == 0) {
        return;
    }
    // Blocked before any thread starts, so that every later thread, SDL's
    // and the libraries' alike, inherits the block.
    pthread_sigmask(SIG_BLOCK, &quit_signals, NULL);
    struct sigaction action;
    memset(&action, 0, sizeof action);
    action.sa_handler = EndBy;
    sigemptyset(&action.sa_mask);
    for (int sig : wanted) {
        if (sigismember(&quit_signals, sig)) {
            sigaction(sig, &action, NULL);
        }
    }

    pthread_attr_t attr;
    pthread_attr_init(&attr);
    pthread_attr_setdetachstate(&attr, PTHREAD_CREATE_DETACHED);
    pthread_t thread;
    if (pthread_create(&thread, &attr, QuitSignalThread, NULL) != 0) {
        // Without the thread, everything stays as it was: SDL takes both.
        for (int sig : wanted) {
            if (sigismember(&quit_signals, sig)) {
                signal(sig, SIG_DFL);
            }
        }
        pthread_sigmask(SIG_UNBLOCK, &quit_signals, NULL);
    }
    pthread_attr_destroy(&attr);
}

#else

// A console's Ctrl-C on Windows runs the handler on a thread of its own,
// never inside the event queue, so SDL's own handling stays there.
void TakeQuitSignals(QuitSignalUse use)
{
    (void)use;
}

#endif
