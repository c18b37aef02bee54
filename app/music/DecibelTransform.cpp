/*
 * Makes and destroys the FFTW plan under the planner lock, and turns each executed transform into
 * decibels per bin.
 */
#include "DecibelTransform.h"

#include <fftw3.h>

#include <cmath>
#include <mutex>

#include "PartialFinder.h"

std::mutex& FftwPlannerLock()
{
    static std::mutex lock;
    return lock;
}

DecibelTransform::DecibelTransform()
{
    std::lock_guard<std::mutex> hold(FftwPlannerLock());
    input_ = fftwf_alloc_real(kSize);
    // kBins + 1 slots: a real-to-complex transform of kSize samples yields kSize / 2 + 1 bins, of
    // which Run reads the first kBins.
    auto* out = fftwf_alloc_complex(kBins + 1);
    output_ = out;
    for (int i = 0; i < kSize; ++i) input_[i] = 0;
    plan_ = fftwf_plan_dft_r2c_1d(kSize, input_, out, FFTW_ESTIMATE);
}

DecibelTransform::~DecibelTransform()
{
    std::lock_guard<std::mutex> hold(FftwPlannerLock());
    fftwf_destroy_plan(plan_);
    fftwf_free(output_);
    fftwf_free(input_);
}

void DecibelTransform::Run(double* decibels)
{
    fftwf_execute(plan_);
    const auto* out = static_cast<const fftwf_complex*>(output_);
    for (int b = 0; b < kBins; ++b) {
        const double re = out[b][0];
        const double im = out[b][1];
        // Dividing by kSize gives a constant block of 1.0 a bin 0 magnitude of exactly 1.
        decibels[b] = std::sqrt(re * re + im * im) / kSize;
    }
    PartialFinder::ConvDB(decibels, decibels, kBins);
}
