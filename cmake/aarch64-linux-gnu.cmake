# Cross build for 64-bit Arm Linux with Debian's cross toolchain and the :arm64 libraries
# (scripts/install-deps --arm64). Tests run under user-mode qemu.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)

set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)

# Headers are shared; libraries and pkg-config files are the arm64 ones.
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(ENV{PKG_CONFIG_LIBDIR} /usr/lib/aarch64-linux-gnu/pkgconfig:/usr/share/pkgconfig)

# Debian's qemu binfmt handler is not needed: the emulator runs each test directly. Without -L
# it finds the arm64 loader and libraries where multiarch installs them. The wrapper holds the
# guest in 4 GiB, without which llvmpipe's multisampled shaders crash under qemu (it says why).
find_program(CRANEHOUSE_QEMU_AARCH64 qemu-aarch64-static REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/../scripts/qemu-aarch64)
