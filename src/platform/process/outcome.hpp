// How platform code that can fail answers: with an Outcome, the value asked for or the reason
// it could not be had. The reason is a Failure (in words for the user, with the errno of the
// system call that said it) unless the caller needs more: a printer fault is the RunError of the
// printer table, a spooler's the SpoolerTrouble that says what to do next. Nothing here throws;
// a fault that ends the run is thrown as FatalError by the printer port, from its Outcome.
#pragma once

#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>

namespace brelko {

struct Failure {
    std::string reason;
    int error = 0;  // the errno, or 0 where no system call failed
};

template <class T, class E = Failure>
class [[nodiscard]] Outcome {
    static_assert(!std::is_same_v<T, E>, "a value and a failure of one type could not be told apart");

public:
    Outcome(T value) : state_(std::in_place_index<0>, std::move(value)) {}
    Outcome(E failure) : state_(std::in_place_index<1>, std::move(failure)) {}

    bool ok() const { return state_.index() == 0; }
    explicit operator bool() const { return ok(); }
    const T& value() const { return std::get<0>(state_); }
    T& value() { return std::get<0>(state_); }
    const E& failure() const { return std::get<1>(state_); }

private:
    std::variant<T, E> state_;
};

// An outcome with no value: done, or the reason why not.
template <class E>
class [[nodiscard]] Outcome<void, E> {
public:
    Outcome() = default;
    Outcome(E failure) : failure_(std::move(failure)) {}

    bool ok() const { return !failure_.has_value(); }
    explicit operator bool() const { return ok(); }
    const E& failure() const { return *failure_; }

private:
    std::optional<E> failure_;
};

}  // namespace brelko
