# Finds the real SDL 1.2 family through pkg-config and names each imported
# target after its library, with a clear word on what to install when one
# of them is missing.
find_package(PkgConfig)
if(NOT PKG_CONFIG_FOUND)
  message(FATAL_ERROR "pkg-config not found: install the Debian package pkg-config")
endif()

function(corvane_find_sdl_part var module package)
  pkg_check_modules(${var} QUIET IMPORTED_TARGET GLOBAL ${module})
  if(NOT ${var}_FOUND)
    message(FATAL_ERROR "${module} not found: install the Debian package ${package}")
  endif()
endfunction()

corvane_find_sdl_part(SDL       sdl       libsdl1.2-dev)
corvane_find_sdl_part(SDL_MIXER SDL_mixer libsdl-mixer1.2-dev)
corvane_find_sdl_part(SDL_TTF   SDL_ttf   libsdl-ttf2.0-dev)
corvane_find_sdl_part(SDL_IMAGE SDL_image libsdl-image1.2-dev)

if(SDL_VERSION VERSION_LESS 1.2 OR NOT SDL_VERSION VERSION_LESS 1.3)
  message(FATAL_ERROR "SDL ${SDL_VERSION} found, SDL 1.2 needed: install libsdl1.2-dev")
endif()

add_library(sdl::sdl   ALIAS PkgConfig::SDL)
add_library(sdl::mixer ALIAS PkgConfig::SDL_MIXER)
add_library(sdl::ttf   ALIAS PkgConfig::SDL_TTF)
add_library(sdl::image ALIAS PkgConfig::SDL_IMAGE)
