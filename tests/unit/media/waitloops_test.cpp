// The media examples' two wait loops, run over queued events on the dummy
// video driver.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SDL.h"
#include "waitloops.h"

namespace {

// Events reach the loop in batches: the first is queued before the loop
// starts, each later one when a poll has found the queue empty. A loop that
// ends does so at the first empty poll after the last batch; one that is
// still waiting at the second gets the event that ends it (`closing`), so
// it returns all the same and the test sees that it needed the extra event.
struct Script {
    std::vector<std::vector<Uint8>> batches;
    size_t next = 0;
    Uint8 closing = 0;
    int idle = 0;
    bool ran_out = false;
    int read = 0;
};

Script *script = nullptr;

void push(Uint8 type)
{
    SDL_Event e;
    SDL_memset(&e, 0, sizeof e);
    e.type = type;
    if (type == SDL_KEYDOWN || type == SDL_KEYUP) {
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.sym = SDLK_a;
    }
    ASSERT_EQ(SDL_PushEvent(&e), 0);
}

void next_batch()
{
    if (script->next < script->batches.size()) {
        for (Uint8 type : script->batches[script->next]) {
            push(type);
        }
        script->next++;
    } else if (++script->idle == 2) {
        script->ran_out = true;
        push(script->closing);
    }
}

int pending()
{
    SDL_Event buffer[32];
    return SDL_PeepEvents(buffer, 32, SDL_PEEKEVENT, SDL_ALLEVENTS);
}

}  // namespace

// Stands in for SDL's own to feed the script; the real one does the work.
extern "C" int SDL_PollEvent(SDL_Event *event)
{
    static int (*real)(SDL_Event *) = reinterpret_cast<int (*)(SDL_Event *)>(dlsym(RTLD_NEXT, "SDL_PollEvent"));
    int r = real(event);
    if (script != nullptr) {
        if (r) {
            script->read++;
        } else {
            next_batch();
        }
    }
    return r;
}

namespace {

struct Case {
    std::string name;
    std::vector<std::vector<Uint8>> batches;
    bool ends;  // within the batches, without the closing event
};

class WaitLoop : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
        ASSERT_NE(SDL_SetVideoMode(64, 48, 0, SDL_ANYFORMAT), nullptr) << SDL_GetError();
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
        }
    }
    void TearDown() override
    {
        script = nullptr;
        SDL_Quit();
    }

    // Runs one case through `loop`, with `closing` as the event that ends a
    // loop still waiting after the last batch.
    template <typename Loop>
    void run(const Case &c, Loop loop, Uint8 closing, SDL_Event *event, int *done)
    {
        Script s;
        s.batches = c.batches;
        s.closing = closing;
        script = &s;
        if (!s.batches.empty()) {
            next_batch();
        }
        loop(event, done);
        script = nullptr;
        size_t total = 0;
        for (const auto &b : c.batches) {
            total += b.size();
        }
        EXPECT_EQ(*done, 1);
        EXPECT_EQ(s.ran_out, !c.ends) << (c.ends ? "went on waiting" : "ended too early");
        EXPECT_EQ(s.next, c.batches.size()) << "ended before the last batch arrived";
        EXPECT_EQ(static_cast<size_t>(s.read), total + (s.ran_out ? 1 : 0)) << "not every event was read";
        EXPECT_EQ(pending(), 0) << "events left in the queue";
    }
};

const Uint8 KEYDOWN = SDL_KEYDOWN;
const Uint8 KEYUP = SDL_KEYUP;
const Uint8 QUIT = SDL_QUIT;
const Uint8 MOTION = SDL_MOUSEMOTION;
const Uint8 BUTTON = SDL_MOUSEBUTTONDOWN;
const Uint8 ACTIVE = SDL_ACTIVEEVENT;
const Uint8 EXPOSE = SDL_VIDEOEXPOSE;
const Uint8 JOYBUTTON = SDL_JOYBUTTONDOWN;

const std::vector<Case> key_cases = {
    {"a key press", {{KEYDOWN}}, true},
    {"a key press after empty polls", {{}, {}, {KEYDOWN}}, true},
    {"the close button", {{QUIT}}, false},
    {"a key release", {{KEYUP}}, false},
    {"mouse, window and joystick events", {{MOTION, BUTTON, ACTIVE, EXPOSE, JOYBUTTON}}, false},
    {"a key among other pending events, all drained", {{MOTION, QUIT, KEYDOWN, KEYUP, MOTION, BUTTON}}, true},
    {"the close button, then a key release, then a key", {{QUIT}, {KEYUP}, {KEYDOWN}}, true},
};

TEST_F(WaitLoop, KeyWait)
{
    for (const Case &c : key_cases) {
        SCOPED_TRACE(c.name);
        SDL_Event event;
        SDL_memset(&event, 0, sizeof event);
        int done = 0;
        run(c, esperatecla, KEYDOWN, &event, &done);
    }
}

const std::vector<Case> quit_cases = {
    {"the close button alone", {{QUIT}}, true},
    {"the close button after empty polls", {{}, {}, {QUIT}}, true},
    {"the close button as the last of several events", {{MOTION, KEYDOWN, KEYUP, QUIT}}, true},
    {"a key press", {{KEYDOWN}}, false},
    {"keys, mouse and window events", {{KEYDOWN, KEYUP, MOTION, BUTTON, ACTIVE, EXPOSE}}, false},
    {"the close button followed by a mouse movement", {{QUIT, MOTION}}, false},
    {"the close button followed by a key", {{QUIT, KEYDOWN}}, false},
    {"a close request followed by a movement, then a second close", {{QUIT, MOTION}, {QUIT}}, true},
};

TEST_F(WaitLoop, QuitWait)
{
    for (const Case &c : quit_cases) {
        SCOPED_TRACE(c.name);
        SDL_Event event;
        SDL_memset(&event, 0, sizeof event);
        int done = 0;
        run(c, esperacierre, QUIT, &event, &done);
    }
}

// The loop sets its flag itself, and an empty queue leaves the record as it
// was: the type examined is the last one read, 0 before any event.
TEST_F(WaitLoop, QuitWaitStartsItsOwnFlagAndReadsTheLastEvent)
{
    SDL_Event event;
    SDL_memset(&event, 0, sizeof event);
    int done = 1;
    run({"flag left at 1, a key press", {{KEYDOWN}}, false}, esperacierre, QUIT, &event, &done);

    SDL_memset(&event, 0, sizeof event);
    event.type = SDL_QUIT;
    done = 0;
    run({"a record already holding a close request", {}, true}, esperacierre, QUIT, &event, &done);
}

}  // namespace
