# The game differs between its Windows and Linux builds only in the flags of
# its video mode: full screen with double buffering on Windows, a window on
# Linux. The choice defaults from the target platform and can be forced, so
# that the Windows mode can be built and tested here too.
if(WIN32)
  set(corvane_default_mode WINDOWS)
else()
  set(corvane_default_mode LINUX)
endif()
set(CORVANE_VIDEO_MODE ${corvane_default_mode} CACHE STRING "Video-mode flags of the game: LINUX or WINDOWS")
set_property(CACHE CORVANE_VIDEO_MODE PROPERTY STRINGS LINUX WINDOWS)
if(NOT CORVANE_VIDEO_MODE MATCHES "^(LINUX|WINDOWS)$")
  message(FATAL_ERROR "CORVANE_VIDEO_MODE must be LINUX or WINDOWS, not ${CORVANE_VIDEO_MODE}")
endif()

# textdemo is a console program on every platform. On Windows, SDL's link
# flags (-mwindows, with its SDLmain start-up shim) make a windowed program;
# textdemo is linked with -mconsole as well, which overrides -mwindows, so
# that Windows runs it in a console. Whether its standard output reaches
# that console is up to the SDLmain it links: one built without
# NO_STDIO_REDIRECT sends it to "stdout.txt" all the same. Neither is built
# or tested here. The other programs stay windowed. Linux makes no such
# difference, and there this does nothing.
function(corvane_console_program target)
  if(WIN32)
    target_link_options(${target} PRIVATE -mconsole)
  endif()
endfunction()
