# Finds the Debian packages the engine stands on and gives each an imported target.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(nlohmann_json 3.11 REQUIRED CONFIG)
find_package(SQLite3 REQUIRED)

find_package(GTest CONFIG)
find_package(benchmark CONFIG)

# Later engine units (window, audio, physics, navigation) find SDL2, Bullet and Recast here too.
