#include "net/curl_library.h"

// The definitions below stand in for libcurl's own: no type-checking macros around them.
#define CURL_DISABLE_TYPECHECK
#include <curl/curl.h>

#include <cstdarg>
#include <dlfcn.h>
#include <mutex>

namespace
{
/// The functions of libcurl that the program calls, as loaded.
struct Curl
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
    decltype(&::curl_multi_info_read) multi_info_read = nullptr;
    decltype(&::curl_multi_cleanup) multi_cleanup = nullptr;
};

Curl curl;
bool loaded = false;
std::mutex load_lock;

template <class F> bool find(void* library, const char* symbol, F& out, std::string& error)
{
    out = reinterpret_cast<F>(::dlsym(library, symbol));
    if (!out && error.empty())
        error = std::string("the network library lacks ") + symbol;
    return out != nullptr;
}
} // namespace

namespace vandrel
{

bool load_network_library(const char* name, std::string* error)
{
    std::lock_guard<std::mutex> lock(load_lock);
    if (!loaded)
    {
        void* library = ::dlopen(name, RTLD_NOW | RTLD_LOCAL);
        if (!library)
        {
            const char* why = ::dlerror();
            if (error)
                *error = std::string("cannot load the network library ") + name + ": " +
                         (why ? why : "unknown error");
            return false;
        }
        Curl c;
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
        find(library, "curl_multi_info_read", c.multi_info_read, missing);
        find(library, "curl_multi_cleanup", c.multi_cleanup, missing);
        if (!missing.empty())
        {
            ::dlclose(library);
            if (error)
                *error = missing;
            return false;
        }
        // Kept loaded for the rest of the run.
        curl = c;
        if (curl.global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK)
        {
            if (error)
                *error = "the network library cannot start";
            return false;
        }
        loaded = true;
    }
    return true;
}

bool network_library_loaded()
{
    std::lock_guard<std::mutex> lock(load_lock);
    return loaded;
}

} // namespace vandrel

// libcurl's interface, handed on to the loaded library. Variadic options are read as the
// type their number says (libcurl groups them by the type of their argument).
extern "C"
{

    CURLcode curl_global_init(long flags)
    {
        return curl.global_init ? curl.global_init(flags) : CURLE_FAILED_INIT;
    }

    CURL* curl_easy_init()
    {
        return curl.easy_init ? curl.easy_init() : nullptr;
    }

    CURLcode curl_easy_setopt(CURL* handle, CURLoption option, ...)
    {
        va_list args;
        va_start(args, option);
        CURLcode result;
        if (option < CURLOPTTYPE_OBJECTPOINT)
            result = curl.easy_setopt(handle, option, va_arg(args, long));
        else if (option < CURLOPTTYPE_FUNCTIONPOINT)
            result = curl.easy_setopt(handle, option, va_arg(args, void*));
        else if (option < CURLOPTTYPE_OFF_T)
            result = curl.easy_setopt(handle, option, va_arg(args, void (*)()));
        else if (option < CURLOPTTYPE_BLOB)
            result = curl.easy_setopt(handle, option, va_arg(args, curl_off_t));
        else
            result = curl.easy_setopt(handle, option, va_arg(args, void*));
        va_end(args);
        return result;
    }

    CURLcode curl_easy_perform(CURL* handle)
    {
        return curl.easy_perform(handle);
    }

    CURLcode curl_easy_getinfo(CURL* handle, CURLINFO info, ...)
    {
        va_list args;
        va_start(args, info);
        const CURLcode result = curl.easy_getinfo(handle, info, va_arg(args, void*));
        va_end(args);
        return result;
    }

    void curl_easy_cleanup(CURL* handle)
    {
        curl.easy_cleanup(handle);
    }

    const char* curl_easy_strerror(CURLcode code)
    {
        return curl.easy_strerror ? curl.easy_strerror(code) : "the network library is not loaded";
    }

    curl_slist* curl_slist_append(curl_slist* list, const char* text)
    {
        return curl.slist_append(list, text);
    }

    void curl_slist_free_all(curl_slist* list)
    {
        if (curl.slist_free_all)
            curl.slist_free_all(list);
    }

    CURLSH* curl_share_init()
    {
        return curl.share_init ? curl.share_init() : nullptr;
    }

    CURLSHcode curl_share_setopt(CURLSH* share, CURLSHoption option, ...)
    {
        va_list args;
        va_start(args, option);
        CURLSHcode result;
        switch (option)
        {
        case CURLSHOPT_SHARE:
        case CURLSHOPT_UNSHARE:
            result = curl.share_setopt(share, option, va_arg(args, int));
            break;
        case CURLSHOPT_LOCKFUNC:
        case CURLSHOPT_UNLOCKFUNC:
            result = curl.share_setopt(share, option, va_arg(args, void (*)()));
            break;
        default:
            result = curl.share_setopt(share, option, va_arg(args, void*));
            break;
        }
        va_end(args);
        return result;
    }

    CURLM* curl_multi_init()
    {
        return curl.multi_init ? curl.multi_init() : nullptr;
    }

    CURLMcode curl_multi_add_handle(CURLM* multi, CURL* easy)
    {
        return curl.multi_add_handle(multi, easy);
    }

    CURLMcode curl_multi_remove_handle(CURLM* multi, CURL* easy)
    {
        return curl.multi_remove_handle(multi, easy);
    }

    CURLMcode curl_multi_perform(CURLM* multi, int* running)
    {
        return curl.multi_perform(multi, running);
    }

    CURLMcode curl_multi_poll(CURLM* multi, curl_waitfd extra[], unsigned int count, int timeout_ms,
                              int* ret)
    {
        return curl.multi_poll(multi, extra, count, timeout_ms, ret);
    }

    CURLMsg* curl_multi_info_read(CURLM* multi, int* left)
    {
        return curl.multi_info_read(multi, left);
    }

    CURLMcode curl_multi_cleanup(CURLM* multi)
    {
        return curl.multi_cleanup(multi);
    }

} // extern "C"
