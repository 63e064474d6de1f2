#pragma once
/// An exception that carries the kind of failure beside its text, so callers can tell
/// failures apart without parsing messages.

#include <stdexcept>
#include <string>

namespace vandrel
{

/// What a failure means to whoever must answer it: the command line's exit status, the
/// service check's outcome, the window's box.
enum class FailureClass
{
    Offline,  ///< no connection, a time-out: the network, not the service
    Blocked,  ///< the service refuses this address for now: wait, never retry at once
    BadInput, ///< what the user gave cannot be used
    Other     ///< any other failure of the service or of its reply
};

template <class Kind> class Failure : public std::runtime_error
{
public:
    Failure(Kind kind, const std::string& what) : std::runtime_error(what), kind_(kind) {}
    Kind kind() const { return kind_; }

private:
    Kind kind_;
};

} // namespace vandrel
