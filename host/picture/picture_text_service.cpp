#include "host/picture/picture_text_service.h"

#include <exception>
#include <new>
#include <stdexcept>

#include "host/picture/recognised_text_cleanup.h"

namespace quorvane::picture {

using Reading = host::PictureReading;

PictureTextService::PictureTextService(Options options, RecognitionEngine engine)
    : options_(std::move(options)),
      engine_(std::move(engine)),
      settingsKey_(options_.settings.key()) {
    if (options_.cacheFolder) {
        diskCache_.emplace(*options_.cacheFolder, options_.cacheBytes);
    }
}

PictureTextService::~PictureTextService() {
    // A run that only found its pictures in the cache did not make it grow.
    if (diskCache_ && diskCache_->wroteSinceTrim()) {
        diskCache_->trim();
    }
}

PictureTextService::Counts PictureTextService::counts() const {
    const std::lock_guard lock(mutex_);
    return counts_;
}

Reading PictureTextService::read(std::span<const std::uint8_t> bytes) {
    const HeaderCheck check =
        checkPictureHeader(bytes, {options_.settings.maxDeclaredPixels, options_.settings.minSide});
    if (check.verdict != HeaderCheck::Verdict::Decode) {
        const std::lock_guard lock(mutex_);
        ++counts_.notDecoded;
        return {check.verdict == HeaderCheck::Verdict::TooSmall ? Reading::Outcome::TooSmall
                                                                : Reading::Outcome::Refused,
                "", check.problem};
    }
    const PictureKey key = pictureKey(bytes, engine_.version, settingsKey_);
    std::promise<Reading> promise;
    {
        std::unique_lock lock(mutex_);
        if (const auto found = runCache_.find(key); found != runCache_.end()) {
            ++counts_.repeated;
            std::shared_future<Reading> pending = found->second;
            lock.unlock();
            return pending.get();
        }
        runCache_.emplace(key, promise.get_future().share());
    }
    Reading reading;
    try {
        reading = readUncached(bytes, check.header, key);
    } catch (const std::bad_alloc&) {
        reading = {Reading::Outcome::Refused, "",
                   "The picture needs more memory than is available; it was not read."};
    }
    promise.set_value(reading);
    return reading;
}

Reading PictureTextService::readUncached(std::span<const std::uint8_t> bytes,
                                         const PictureHeader& header, const PictureKey& key) {
    if (diskCache_) {
        const std::lock_guard lock(diskMutex_);
        if (auto cached = diskCache_->find(key)) {
            const std::lock_guard countLock(mutex_);
            ++counts_.cached;
            return *cached;
        }
    }
    std::string failure;
    std::unique_ptr<Recogniser> recogniser = takeRecogniser(failure);
    if (!recogniser) {
        // Not stored: the next run may have the data.
        return {Reading::Outcome::Refused, "", failure};
    }
    Reading reading = recogniser->recognise(bytes, header);
    giveBack(std::move(recogniser));
    if (reading.outcome == Reading::Outcome::Read) {
        reading.text = cleanRecognisedText(reading.text);
    }
    {
        const std::lock_guard lock(mutex_);
        ++counts_.recognised;
    }
    if (diskCache_) {
        const std::lock_guard lock(diskMutex_);
        diskCache_->store(key, reading);
    }
    return reading;
}

std::unique_ptr<Recogniser> PictureTextService::takeRecogniser(std::string& failure) {
    {
        const std::lock_guard lock(mutex_);
        if (engineFailure_) {
            failure = *engineFailure_;
            return nullptr;
        }
        if (!idle_.empty()) {
            std::unique_ptr<Recogniser> taken = std::move(idle_.back());
            idle_.pop_back();
            return taken;
        }
    }
    // Made outside the lock: another thread's picture need not wait for this start-up.
    try {
        std::unique_ptr<Recogniser> made = engine_.create();
        const std::lock_guard lock(mutex_);
        ++counts_.recognisers;
        return made;
    } catch (const std::exception& error) {
        const std::lock_guard lock(mutex_);
        engineFailure_ = std::string("The text recogniser could not start: ") + error.what();
        failure = *engineFailure_;
        return nullptr;
    }
}

void PictureTextService::giveBack(std::unique_ptr<Recogniser> recogniser) {
    const std::lock_guard lock(mutex_);
    idle_.push_back(std::move(recogniser));
}

}  // namespace quorvane::picture
