# Every third-party library comes from a Debian package (tools/deps installs them).
# Each one is exposed as an imported target so the modules link by name only.
find_package(Threads REQUIRED)
find_package(PkgConfig REQUIRED)
find_package(fmt REQUIRED)
find_package(spdlog REQUIRED)
find_package(nlohmann_json REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(GTest REQUIRED)
include(GoogleTest)
find_package(benchmark QUIET)

find_path(GLM_INCLUDE_DIR glm/glm.hpp REQUIRED)
add_library(ringout_glm INTERFACE)
target_include_directories(ringout_glm SYSTEM INTERFACE ${GLM_INCLUDE_DIR})
target_compile_definitions(ringout_glm INTERFACE GLM_FORCE_XYZW_ONLY GLM_ENABLE_EXPERIMENTAL)
add_library(ringout::glm ALIAS ringout_glm)

pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)
add_library(ringout::bullet ALIAS PkgConfig::BULLET)

find_path(RECAST_INCLUDE_DIR recastnavigation/Recast.h REQUIRED)
find_library(RECAST_LIB Recast REQUIRED)
find_library(DETOUR_LIB Detour REQUIRED)
find_library(DETOUR_CROWD_LIB DetourCrowd REQUIRED)
add_library(ringout_recast INTERFACE)
target_include_directories(ringout_recast SYSTEM INTERFACE ${RECAST_INCLUDE_DIR}/recastnavigation)
target_link_libraries(ringout_recast INTERFACE ${DETOUR_CROWD_LIB} ${DETOUR_LIB} ${RECAST_LIB})
add_library(ringout::recast ALIAS ringout_recast)

find_path(ASIO_INCLUDE_DIR asio.hpp REQUIRED)
add_library(ringout_asio INTERFACE)
target_include_directories(ringout_asio SYSTEM INTERFACE ${ASIO_INCLUDE_DIR})
target_compile_definitions(ringout_asio INTERFACE ASIO_STANDALONE ASIO_NO_DEPRECATED)
target_link_libraries(ringout_asio INTERFACE Threads::Threads)
add_library(ringout::asio ALIAS ringout_asio)

pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
add_library(ringout_httplib INTERFACE)
target_link_libraries(ringout_httplib INTERFACE PkgConfig::HTTPLIB Threads::Threads)
add_library(ringout::httplib ALIAS ringout_httplib)

find_path(STB_INCLUDE_DIR stb/stb_image.h REQUIRED)
add_library(ringout_stb INTERFACE)
target_include_directories(ringout_stb SYSTEM INTERFACE ${STB_INCLUDE_DIR})
add_library(ringout::stb ALIAS ringout_stb)

pkg_check_modules(SDL2 IMPORTED_TARGET sdl2 SDL2_ttf SDL2_mixer)
if(SDL2_FOUND)
  add_library(ringout::sdl2 ALIAS PkgConfig::SDL2)
endif()
find_package(OpenGL QUIET)

# In-app web pages of the window build; without it pages open in the system browser.
pkg_check_modules(WEBKIT IMPORTED_TARGET webkit2gtk-4.1 gdk-x11-3.0)
if(WEBKIT_FOUND)
  add_library(ringout::webkit ALIAS PkgConfig::WEBKIT)
endif()
