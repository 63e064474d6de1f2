/*
 * Loads libcurl with dlopen on the first call, resolves each function the program uses into a
 * CurlApi table, and runs the library's global initialisation. The table, the loaded flag and the
 * mutex are function statics, so every caller gets the same pointer and concurrent first calls
 * load the library only once. A failed attempt leaves the flag false, so a later call tries again.
 */
#include "net/curl_library.h"

#include <dlfcn.h>
#include <mutex>

namespace vandrel
{
namespace
{
// Resolves one symbol into its typed pointer; error keeps only the first absent name, so the
// message names the first missing function in table order.
template <class F> void find(void* library, const char* symbol, F& out, std::string& error)
{
    out = reinterpret_cast<F>(::dlsym(library, symbol));
    if (!out && error.empty())
        error = std::string("the network library lacks ") + symbol;
}
} // namespace

const CurlApi* load_network_library(const char* name, std::string* error)
{
    static CurlApi api;
    static bool loaded = false;
    static std::mutex lock;
    std::lock_guard<std::mutex> guard(lock);
    if (loaded)
        return &api;
    // RTLD_NOW binds every symbol the library needs at load time, so an unresolved dependency
    // fails here rather than at a first call; RTLD_LOCAL keeps its symbols out of the global
    // namespace.
    void* library = ::dlopen(name, RTLD_NOW | RTLD_LOCAL);
    if (!library)
    {
        const char* why = ::dlerror();
        if (error)
            *error = std::string("cannot load the network library ") + name + ": " +
                     (why ? why : "unknown error");
        return nullptr;
    }
    // Filled as a local: api is assigned only after every function is found and initialisation
    // succeeds, so a partial table is never handed out.
    CurlApi c;
    std::string missing;
    find(library, "curl_global_init", c.global_init, missing);
    find(library, "curl_easy_init", c.easy_init, missing);
    find(library, "curl_easy_setopt", c.easy_setopt, missing);
    find(library, "curl_easy_perform", c.easy_perform, missing);
    find(library, "curl_easy_getinfo", c.easy_getinfo, missing);
    find(library, "curl_easy_cleanup", c.easy_cleanup, missing);
    find(library, "curl_easy_strerror", c.easy_strerror, missing);
    find(library, "curl_slist_append", c.slist_append, missing);
    find(library, "curl_slist_free_all", c.slist_free_all, missing);
    find(library, "curl_share_init", c.share_init, missing);
    find(library, "curl_share_setopt", c.share_setopt, missing);
    find(library, "curl_multi_init", c.multi_init, missing);
    find(library, "curl_multi_add_handle", c.multi_add_handle, missing);
    find(library, "curl_multi_remove_handle", c.multi_remove_handle, missing);
    find(library, "curl_multi_perform", c.multi_perform, missing);
    find(library, "curl_multi_poll", c.multi_poll, missing);
    find(library, "curl_multi_wakeup", c.multi_wakeup, missing);
    find(library, "curl_multi_info_read", c.multi_info_read, missing);
    find(library, "curl_multi_cleanup", c.multi_cleanup, missing);
    if (!missing.empty())
    {
        ::dlclose(library);
        if (error)
            *error = missing;
        return nullptr;
    }
    if (c.global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK)
    {
        if (error)
            *error = "the network library cannot start";
        return nullptr;
    }
    // Kept loaded for the rest of the run.
    api = c;
    loaded = true;
    return &api;
}

} // namespace vandrel
