#pragma once
#include <cstdint>

namespace engine {

// Frame time. Scaled time is unscaled time multiplied by the time scale; a scale of 0 stops
// scaled time and the physics step. Advanced only by the frame loop: nothing reads a real clock.
class Time {
public:
    static constexpr float kMaximumDelta = 1.0f / 3.0f;

    // During a physics step this is the fixed step, as everywhere else the frame's scaled delta.
    float DeltaTime() const { return _inFixedStep ? _fixedDeltaTime : _deltaTime; }
    float UnscaledDeltaTime() const { return _unscaledDeltaTime; }
    double Now() const { return _inFixedStep ? _fixedTime : _time; }
    double UnscaledNow() const { return _unscaledTime; }
    double FixedNow() const { return _fixedTime; }
    float FixedDeltaTime() const { return _fixedDeltaTime; }
    void SetFixedDeltaTime(float seconds) { _fixedDeltaTime = seconds > 0 ? seconds : 0.02f; }
    float TimeScale() const { return _timeScale; }
    void SetTimeScale(float scale) { _timeScale = scale < 0 ? 0 : scale; }
    uint64_t FrameCount() const { return _frameCount; }
    // -1: as fast as the display allows.
    int TargetFrameRate() const { return _targetFrameRate; }
    void SetTargetFrameRate(int fps) { _targetFrameRate = fps; }
    bool InFixedStep() const { return _inFixedStep; }

    // The frame loop's side.
    void BeginFrame(float unscaledDelta);
    // True while another fixed step is due; advances fixed time by one step.
    bool NextFixedStep();
    // Fixed steps start afresh: the next frame, if it lasts as long as this one, runs one step
    // that ends with it, whatever steps were due before. What starts now runs the same steps
    // whichever frame it starts in.
    void RestartFixedSteps() { _fixedTime = _time + _deltaTime - _fixedDeltaTime; }
    void EndFixedSteps() { _inFixedStep = false; }

private:
    float _deltaTime = 0;
    float _unscaledDeltaTime = 0;
    double _time = 0;
    double _unscaledTime = 0;
    double _fixedTime = 0;
    float _fixedDeltaTime = 0.02f;
    float _timeScale = 1;
    uint64_t _frameCount = 0;
    int _targetFrameRate = -1;
    bool _inFixedStep = false;
};

}  // namespace engine
