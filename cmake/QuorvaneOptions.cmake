include(GNUInstallDirs)

# Rebuilds in several work trees share their objects when ccache is there; nothing changes without it.
find_program(QUORVANE_CCACHE ccache)
if(QUORVANE_CCACHE AND NOT CMAKE_CXX_COMPILER_LAUNCHER)
    set(CMAKE_CXX_COMPILER_LAUNCHER ${QUORVANE_CCACHE})
endif()

# Every target of the project gets the same warnings; third-party headers come in as SYSTEM.
add_library(quorvane_warnings INTERFACE)
target_compile_options(quorvane_warnings INTERFACE
    -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wsign-conversion -Wnon-virtual-dtor
    -Wold-style-cast -Woverloaded-virtual -Wnull-dereference -Wimplicit-fallthrough)
# g++ 12 reports false -Wrestrict warnings from inside libstdc++'s std::string code when it
# optimises (Release); they never point at our code, and with -Werror they break the build.
target_compile_options(quorvane_warnings INTERFACE $<$<CXX_COMPILER_ID:GNU>:-Wno-restrict>)
if(QUORVANE_WERROR)
    target_compile_options(quorvane_warnings INTERFACE -Werror)
endif()

if(QUORVANE_SANITIZE)
    add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer -g)
    add_link_options(-fsanitize=address,undefined)
endif()

if(QUORVANE_TSAN)
    if(QUORVANE_SANITIZE OR QUORVANE_FUZZ)
        message(FATAL_ERROR "ThreadSanitizer cannot be combined with AddressSanitizer")
    endif()
    add_compile_options(-fsanitize=thread -fno-omit-frame-pointer -g)
    add_link_options(-fsanitize=thread)
endif()

if(QUORVANE_FUZZ)
    # Every library is instrumented for coverage; the fuzz targets add the libFuzzer driver.
    add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer -g)
    add_link_options(-fsanitize=address,undefined)
endif()

# The executables find the Samples folder beside themselves, in the build tree as when installed.
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)

# Adds a static library made of every source file in the calling folder.
function(quorvane_folder_library name)
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PRIVATE quorvane_warnings)
endfunction()
