#pragma once
/// libcurl, loaded on the first request instead of at start-up: the program maps neither it
/// nor the libraries it pulls in until it goes online. The rest of the network code calls
/// libcurl's functions as usual; their definitions here hand each call to the loaded library.

#include <string>

namespace vandrel
{

/// The library's file name on this platform.
constexpr const char* kCurlLibrary = "libcurl.so.4";

/// Loads libcurl once (from name on the first call) and initialises it; later calls only
/// report. False, with the reason in error, when it cannot be loaded or lacks a function.
bool load_network_library(const char* name = kCurlLibrary, std::string* error = nullptr);

/// Whether the library has been loaded in this process.
bool network_library_loaded();

} // namespace vandrel
