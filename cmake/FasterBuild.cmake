# What shortens a build without changing what the programs do: a faster
# linker when one is installed, light optimisation of the test programs' own
# files, and only line tables for the sanitizer build's debug information.

# mold, else lld, else the compiler's own default.
include(CheckLinkerFlag)
foreach(linker mold lld)
  check_linker_flag(CXX -fuse-ld=${linker} CURVIDOR_LINKER_${linker})
  if(CURVIDOR_LINKER_${linker})
    add_link_options(-fuse-ld=${linker})
    break()
  endif()
endforeach()

# curvidor_light_optimisation(<target>): the target's own files at -O1 in a
# release build. Test files spend most of their compile time in -O2's passes
# over GoogleTest's expanded macros, which gain nothing from them; the code
# under test lives in the libraries and keeps the build's optimisation.
function(curvidor_light_optimisation target)
  target_compile_options(${target} PRIVATE $<$<CONFIG:Release>:-O1>)
endfunction()

# The sanitizer reports name files and lines; line tables are all they need.
if(CURVIDOR_SANITIZE)
  add_compile_options(-g1)
endif()
