# The busiest location screen's frame: 25 producing buildings with products flying, on the
# software and the accelerated renderer. Run by hand; it is not part of the test run.
if(TARGET hm_ui)
    find_package(benchmark QUIET)
    if(benchmark_FOUND)
        add_executable(hm_ui_location_bench
            "${CMAKE_CURRENT_SOURCE_DIR}/ui_location_bench/LocationFrameBench.cpp")
        target_link_libraries(hm_ui_location_bench PRIVATE hm_ui benchmark::benchmark
            benchmark::benchmark_main hm_warnings)
        target_include_directories(hm_ui_location_bench PRIVATE "${CMAKE_CURRENT_SOURCE_DIR}")
    endif()
endif()
