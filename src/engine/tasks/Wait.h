#pragma once

namespace engine::Wait {

// Resumes once this many seconds of scaled engine time have passed, at the
// earliest in the next frame.
struct Seconds {
    explicit Seconds(double s) : seconds(s) {}
    double seconds;
};

// Resumes in the next frame's task stage.
struct NextFrame {};

// Resumes after rendering of the current frame (of the next frame when
// awaited at the end of a frame).
struct EndOfFrame {};

}  // namespace engine::Wait
