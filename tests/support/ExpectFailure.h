#pragma once

#include <exception>
#include <optional>
#include <string>
#include <typeinfo>

#include <gtest/gtest.h>

namespace bytrow::test {

// Runs `run` and checks that it throws exactly the failure class E (not a
// class derived from it, not another failure) with exactly `message`.
// Returns the failure for further checks, or nothing when the check failed.
template <typename E, typename Run>
std::optional<E> ExpectFailure(Run&& run, const std::string& message)
{
    try {
        run();
    } catch (const E& failure) {
        if (typeid(failure) != typeid(E)) {
            ADD_FAILURE() << "threw " << typeid(failure).name() << " instead of " << typeid(E).name();
            return std::nullopt;
        }
        EXPECT_EQ(failure.Message(), message);
        return failure;
    } catch (const std::exception& other) {
        ADD_FAILURE() << "threw " << typeid(other).name() << " \"" << other.what() << "\" instead of "
                      << typeid(E).name();
        return std::nullopt;
    } catch (...) {
        ADD_FAILURE() << "threw something that is not a std::exception";
        return std::nullopt;
    }
    ADD_FAILURE() << "nothing was thrown; expected " << typeid(E).name() << " \"" << message << "\"";
    return std::nullopt;
}

} // namespace bytrow::test
