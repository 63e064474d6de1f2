#pragma once
/// libcurl, loaded on the first request instead of at start-up: the program maps neither it
/// nor the libraries it pulls in until it goes online. Its functions are reached through a
/// table of typed pointers; no libcurl symbol is defined here, so a program that links the
/// real library gets the real one. Only net/http_client.cpp uses the table.

#include <curl/curl.h>
#include <string>

namespace vandrel
{

/// The library's file name on this platform.
constexpr const char* kCurlLibrary = "libcurl.so.4";

/// The functions of libcurl that the program calls, as loaded.
struct CurlApi
{
    decltype(&::curl_global_init) global_init = nullptr;
    decltype(&::curl_easy_init) easy_init = nullptr;
    decltype(&::curl_easy_setopt) easy_setopt = nullptr;
    decltype(&::curl_easy_perform) easy_perform = nullptr;
    decltype(&::curl_easy_getinfo) easy_getinfo = nullptr;
    decltype(&::curl_easy_cleanup) easy_cleanup = nullptr;
    decltype(&::curl_easy_strerror) easy_strerror = nullptr;
    decltype(&::curl_slist_append) slist_append = nullptr;
    decltype(&::curl_slist_free_all) slist_free_all = nullptr;
    decltype(&::curl_share_init) share_init = nullptr;
    decltype(&::curl_share_setopt) share_setopt = nullptr;
    decltype(&::curl_multi_init) multi_init = nullptr;
    decltype(&::curl_multi_add_handle) multi_add_handle = nullptr;
    decltype(&::curl_multi_remove_handle) multi_remove_handle = nullptr;
    decltype(&::curl_multi_perform) multi_perform = nullptr;
    decltype(&::curl_multi_poll) multi_poll = nullptr;
    decltype(&::curl_multi_wakeup) multi_wakeup = nullptr;
    decltype(&::curl_multi_info_read) multi_info_read = nullptr;
    decltype(&::curl_multi_cleanup) multi_cleanup = nullptr;
};

/// The loaded library's functions, loading and initialising it (from name) on the first
/// call; later calls only hand the table back. Null, with the reason in error, when it
/// cannot be loaded or lacks a function.
const CurlApi* load_network_library(const char* name = kCurlLibrary, std::string* error = nullptr);

} // namespace vandrel
