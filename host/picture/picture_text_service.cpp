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
    if (diskCache_) {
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
    Recogniser* recogniser = threadRecogniser(failure);
    if (recogniser == nullptr) {
        // Not stored: the next run may have the data.
        return {Reading::Outcome::Refused, "", failure};
    }
    Reading reading = recogniser->recognise(bytes, header);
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

Recogniser* PictureTextService::threadRecogniser(std::string& failure) {
    const std::thread::id thread = std::this_thread::get_id();
    {
        const std::lock_guard lock(mutex_);
        if (engineFailure_) {
            failure = *engineFailure_;
            return nullptr;
        }
        if (const auto found = recognisers_.find(thread); found != recognisers_.end()) {
            return found->second.get();
        }
    }
    // Made outside the lock: another thread's start-up need not wait for this one's.
    std::unique_ptr<Recogniser> made;
    try {
        made = engine_.create();
    } catch (const std::exception& error) {
        const std::lock_guard lock(mutex_);
        engineFailure_ = std::string("The text recogniser could not start: ") + error.what();
        failure = *engineFailure_;
        return nullptr;
    }
    const std::lock_guard lock(mutex_);
    ++counts_.recognisers;
    return recognisers_.emplace(thread, std::move(made)).first->second.get();
}

}  // namespace quorvane::picture
