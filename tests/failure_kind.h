#pragma once
/// The kind of failure that an action throws, for tests of the clients and parsers.

#include "common/failure.h"

#include <gtest/gtest.h>
#include <optional>

/// The kind of the vandrel::Failure<Kind> that action throws; nothing (and a test failure)
/// when it throws none.
template <class Kind, class Action> std::optional<Kind> failure_kind(Action action)
{
    try
    {
        action();
    }
    catch (const vandrel::Failure<Kind>& e)
    {
        return e.kind();
    }
    ADD_FAILURE() << "the action did not fail";
    return std::nullopt;
}
