# Every external library comes from Debian's packages (scripts/packages.txt).
find_package(Threads REQUIRED)
find_package(PkgConfig REQUIRED)
find_package(SDL2 REQUIRED CONFIG)
find_package(SDL2_ttf REQUIRED CONFIG)    # SDL2_ttf::SDL2_ttf
find_package(SDL2_image REQUIRED CONFIG)  # SDL2_image::SDL2_image
find_package(SDL2_mixer REQUIRED CONFIG)  # SDL2_mixer::SDL2_mixer
find_package(LibArchive REQUIRED)
find_package(CURL REQUIRED)
find_package(nlohmann_json REQUIRED)
find_package(simdjson REQUIRED)
find_package(SQLite3 REQUIRED)
if(EL_BUILD_TESTS)
  find_package(GTest REQUIRED)
  include(GoogleTest)
  # Local test servers only; Debian ships it as a compiled library with a pkg-config file.
  pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)  # PkgConfig::HTTPLIB
endif()
if(EL_BUILD_BENCH)
  find_package(benchmark REQUIRED)
endif()
