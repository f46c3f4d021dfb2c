# Compiler settings shared by every target of the project.
option(CORVANE_WERROR "Treat compiler warnings as errors" OFF)
option(CORVANE_SANITIZE "Build everything with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)

add_compile_options(-Wall -Wextra)
if(CORVANE_WERROR)
  add_compile_options(-Werror)
endif()
if(CORVANE_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

# The programs and their libraries are plain procedural C++: no exceptions,
# no run-time type information. Tests and benchmarks link frameworks that
# want both, so this goes on our own targets only.
function(corvane_plain_cxx target)
  target_compile_options(${target} PRIVATE $<$<COMPILE_LANGUAGE:CXX>:-fno-exceptions -fno-rtti>)
endfunction()
