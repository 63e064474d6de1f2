# Hardening, as Debian builds its packages: fortified calls (they need optimisation), stack
# protector, position-independent executables, read-only relocations bound at load.
if(NOT VANDREL_SANITIZE AND NOT VANDREL_FUZZ)
    add_compile_options(-fstack-protector-strong)
    if(NOT CMAKE_BUILD_TYPE STREQUAL "Debug")
        add_compile_definitions(_FORTIFY_SOURCE=2)
    endif()
    set(CMAKE_POSITION_INDEPENDENT_CODE ON)
    include(CheckPIESupported)
    check_pie_supported()
    add_link_options(-Wl,-z,relro,-z,now)
endif()

