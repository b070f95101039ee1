# keyfold_warnings: the warnings every target of the project is built with,
# C and C++ alike, as errors. C accepts a function of the wrong type in a
# table, or a pointer of the wrong kind, with a warning alone, and C++ lets
# an unused parameter or an ambiguous else pass the same way; a warning left
# in the build hides the next one. Each target links it privately, so that
# it never reaches code that is not the project's (GoogleTest).
#
# C++ alone leaves out the missing-initializer warning: a C++ aggregate's
# members left out of a braced list take their default member initializers
# (the tests' tables of cases name only what differs), where a C struct's
# are zero, which is what the warning is there for.
add_library(keyfold_warnings INTERFACE)
target_compile_options(keyfold_warnings INTERFACE
  "$<$<COMPILE_LANGUAGE:C,CXX>:-Wall;-Wextra;-Werror>"
  "$<$<COMPILE_LANGUAGE:CXX>:-Wno-missing-field-initializers>")
