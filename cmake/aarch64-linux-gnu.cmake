# Cross-builds the Linux programs for 64-bit ARM (a Raspberry Pi 3 or later
# running a 64-bit system):
#   cmake -S . -B build/linux-aarch64 -DCMAKE_TOOLCHAIN_FILE=cmake/aarch64-linux-gnu.cmake -DTOVREL_STATIC=ON
# The compiler is Debian's clang, with Debian's cross C and C++ libraries
# (libstdc++-12-dev-arm64-cross) and linker (binutils-aarch64-linux-gnu):
# g++-aarch64-linux-gnu cannot be installed beside g++-multilib, which the
# DOS build needs.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_CXX_COMPILER clang++)
set(CMAKE_CXX_COMPILER_TARGET aarch64-linux-gnu)
set(CMAKE_FIND_ROOT_PATH /usr/aarch64-linux-gnu)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
