# One INTERFACE target carries the compile settings every TorvaLink target uses.
add_library(torvalink_settings INTERFACE)
target_compile_features(torvalink_settings INTERFACE cxx_std_20)

if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
    target_compile_options(torvalink_settings INTERFACE
        -Wall -Wextra -pedantic -Wold-style-cast -Wnon-virtual-dtor)
    if(TORVALINK_WERROR)
        target_compile_options(torvalink_settings INTERFACE -Werror)
    endif()
    if(TORVALINK_SANITIZE)
        target_compile_options(torvalink_settings INTERFACE
            -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
        target_link_options(torvalink_settings INTERFACE -fsanitize=address,undefined)
    endif()
elseif(MSVC)
    target_compile_options(torvalink_settings INTERFACE /W4 /permissive- /utf-8)
endif()

# Strict Qt: no implicit const char* -> QString, no narrowing in connects.
target_compile_definitions(torvalink_settings INTERFACE
    QT_NO_CAST_FROM_ASCII
    QT_NO_NARROWING_CONVERSIONS_IN_CONNECT
    QT_NO_URL_CAST_FROM_STRING
    QT_NO_CAST_TO_ASCII
    # Effective from Qt 6.7; scripts/check-sources.py holds older Qt to the same rule.
    QT_NO_CONTEXTLESS_CONNECT)
