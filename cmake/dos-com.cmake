# Builds the DOS program, a flat .COM image for any 386 or later, with
# Debian's own g++ (real-mode code through -m16; g++-multilib gives the
# 32-bit headers) and GNU ld with the linker script in dos_runtime/. ld
# links an ELF file, since it drops unused sections only there, and objcopy
# writes out its image:
#   cmake -S . -B build/dos -DCMAKE_TOOLCHAIN_FILE=cmake/dos-com.cmake
#   cmake --build build/dos          # build/dos/TOVREL.COM
set(CMAKE_SYSTEM_NAME Generic)
set(CMAKE_SYSTEM_PROCESSOR i386)
set(CMAKE_CXX_COMPILER g++)
set(TOVREL_DOS ON)
# There is no C runtime to link a test program against.
set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)

# Whole-program optimisation and register arguments save a quarter of the
# size: every instruction that touches a 32-bit register or address costs
# a prefix byte in real mode. Nothing is linked that we did not build.
# The library's older, reference-counted std::string is a pointer wide and
# lets a copy share its text: a tenth less code than the one with a buffer
# inside every string. EBP is one more register rather than a frame
# pointer (g++ keeps one for -m16 otherwise). Inlining that stays within
# the stack frame, data aligned only as the ABI needs and functions that
# pop their own stack arguments save a little more.
# -Os and -flto are the program's own, in dos_runtime/dos.cmake after any
# build type's flags: every build type makes the same image, and CMake's
# detection of the compiler reads a plain object, not LTO bytecode.
set(CMAKE_CXX_FLAGS_INIT
  "-m16 -march=i386 -ffreestanding -fno-exceptions -fno-rtti \
-fno-asynchronous-unwind-tables -fno-pic -fno-threadsafe-statics \
-fno-stack-protector -ffunction-sections -fdata-sections \
--param=min-pagesize=0 -mpreferred-stack-boundary=2 -mregparm=3 \
-D_GLIBCXX_USE_CXX11_ABI=0 -fconserve-stack -malign-data=abi -mrtd \
-fomit-frame-pointer")
set(CMAKE_EXE_LINKER_FLAGS_INIT
  "-nostdlib -static -Wl,--gc-sections -Wl,--build-id=none \
-Wl,--no-warn-rwx-segments")
