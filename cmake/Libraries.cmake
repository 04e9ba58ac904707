# Third-party libraries, all from Debian packages (see ./run for the package list).
find_package(Threads REQUIRED)
find_package(Bullet REQUIRED)
find_package(glm REQUIRED)
find_package(fmt REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(nlohmann_json REQUIRED)
find_package(CLI11 REQUIRED)
find_package(GTest REQUIRED)
find_package(benchmark REQUIRED)

find_path(RECAST_INCLUDE_DIR Recast.h PATH_SUFFIXES recastnavigation REQUIRED)
find_library(RECAST_LIB Recast REQUIRED)
find_library(DETOUR_LIB Detour REQUIRED)
find_library(DETOUR_CROWD_LIB DetourCrowd REQUIRED)

add_library(citygame_thirdparty INTERFACE)
target_include_directories(citygame_thirdparty SYSTEM INTERFACE ${BULLET_INCLUDE_DIRS} ${RECAST_INCLUDE_DIR})
target_link_libraries(citygame_thirdparty INTERFACE
  ${BULLET_LIBRARIES} ${DETOUR_CROWD_LIB} ${DETOUR_LIB} ${RECAST_LIB}
  glm::glm fmt::fmt SQLite::SQLite3 nlohmann_json::nlohmann_json Threads::Threads)
target_compile_definitions(citygame_thirdparty INTERFACE GLM_FORCE_XYZW_ONLY GLM_ENABLE_EXPERIMENTAL)
