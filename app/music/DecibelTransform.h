#pragma once
// DecibelTransform: the magnitudes of a block of 2048 samples, in decibels per
// frequency bin.
//
// Owns an FFTW single-precision plan and its buffers, made once. The block is
// transformed as it is (no window); bin b's magnitude is |X[b]| / 2048, turned
// into 20 log10(max(magnitude, 0.1)) dB for bins 0..1023. Not copyable; one
// transform per thread.
#include <array>
#include <mutex>

struct fftwf_plan_s;

// FFTW's planner keeps global state: plans are made and destroyed one at a time,
// under this lock.
std::mutex& FftwPlannerLock();

class DecibelTransform {
public:
    static constexpr int kSize = 2048;
    static constexpr int kBins = kSize / 2;

    DecibelTransform();
    ~DecibelTransform();
    DecibelTransform(const DecibelTransform&) = delete;
    DecibelTransform& operator=(const DecibelTransform&) = delete;

    // The samples to transform; fill all kSize of them before Run.
    float* Input() { return input_; }
    // Transforms Input() into decibels, kBins values.
    void Run(double* decibels);

private:
    float* input_ = nullptr;
    void* output_ = nullptr;  // fftwf_complex[kBins + 1]
    fftwf_plan_s* plan_ = nullptr;
};
