/*
 * Answers a picture's text by passing it through a header check, then a per-run map of shared
 * futures keyed by its bytes, then the cache across runs, and only then a pooled recogniser.
 * Readings can also be filed under a place key, in runPlaces_ and on disk, so that a later
 * readKnown skips the bytes. mutex_ guards the run maps, the counts, the idle pool and the engine
 * failure, while diskMutex_ serialises stores.
 */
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
      settingsKey_(options_.settings.key()),
      keyer_(engine_.version, settingsKey_) {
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

// The lasting flag is dropped because read never files a reading by place.
Reading PictureTextService::read(std::span<const std::uint8_t> bytes) {
    bool lasting = true;
    return readBytes(bytes, lasting);
}

PictureKey PictureTextService::placeKey(std::string_view domain, std::string_view place) const {
    // Another domain than the bytes' keys: a place never hashes to a picture's key.
    const std::string named = std::string(domain) + "\n" + std::string(place);
    return keyer_.of(std::span(reinterpret_cast<const std::uint8_t*>(named.data()), named.size()));
}

std::optional<std::string> PictureTextService::readKnownDeck(std::string_view place) {
    if (!diskCache_) {
        return std::nullopt;
    }
    std::optional<Reading> cached = diskCache_->find(placeKey("deck", place));
    if (!cached || cached->outcome != Reading::Outcome::Read) {
        return std::nullopt;
    }
    return std::move(cached->text);
}

void PictureTextService::rememberDeck(std::string_view place, std::string memo) {
    // A deck read while the recogniser could not start is read again by the next run; so is
    // one whose memo would crowd out the pictures' own entries.
    constexpr std::size_t kMaxMemoBytes = 1u << 20;
    if (!diskCache_ || engineFailed() || memo.size() > kMaxMemoBytes) {
        return;
    }
    const PictureKey key = placeKey("deck", place);
    const std::lock_guard lock(diskMutex_);
    diskCache_->store(key, {Reading::Outcome::Read, std::move(memo), ""});
}

std::optional<Reading> PictureTextService::readKnown(std::string_view place) {
    const PictureKey key = placeKey("place", place);
    {
        const std::lock_guard lock(mutex_);
        // A run-local hit is served without touching the disk. A disk hit below is copied here, so
        // later asks in the same run skip the disk too.
        if (const auto found = runPlaces_.find(key); found != runPlaces_.end()) {
            ++counts_.placed;
            return found->second;
        }
    }
    if (!diskCache_) {
        return std::nullopt;
    }
    // The disk is searched outside mutex_, so two threads may both find the entry; emplace keeps
    // the first copy.
    std::optional<Reading> cached = diskCache_->find(key);
    if (cached) {
        const std::lock_guard lock(mutex_);
        ++counts_.placed;
        runPlaces_.emplace(key, *cached);
    }
    return cached;
}

Reading PictureTextService::readAndRemember(std::span<const std::uint8_t> bytes,
                                            std::string_view place) {
    bool lasting = true;
    Reading reading = readBytes(bytes, lasting);
    // A reading that may stem from a failed recogniser start or a memory shortfall is returned but
    // not filed by place. The next readKnown then misses, and the bytes are read again.
    if (!lasting) {
        return reading;
    }
    const PictureKey key = placeKey("place", place);
    {
        const std::lock_guard lock(mutex_);
        runPlaces_.emplace(key, reading);
    }
    if (diskCache_) {
        const std::lock_guard lock(diskMutex_);
        diskCache_->store(key, reading);
    }
    return reading;
}

Reading PictureTextService::readBytes(std::span<const std::uint8_t> bytes, bool& lasting) {
    const HeaderCheck check =
        checkPictureHeader(bytes, {options_.settings.maxDeclaredPixels, options_.settings.minSide});
    // Header refusals go neither into the run cache nor onto disk. They stay lasting, so
    // readAndRemember still files them by place.
    if (check.verdict != HeaderCheck::Verdict::Decode) {
        const std::lock_guard lock(mutex_);
        ++counts_.notDecoded;
        return {check.verdict == HeaderCheck::Verdict::TooSmall ? Reading::Outcome::TooSmall
                                                                : Reading::Outcome::Refused,
                "", check.problem};
    }
    const PictureKey key = keyer_.of(bytes);
    std::promise<Reading> promise;
    {
        std::unique_lock lock(mutex_);
        // A thread that meets bytes already being read waits on the first thread's shared future,
        // outside the lock, instead of recognising them a second time.
        if (const auto found = runCache_.find(key); found != runCache_.end()) {
            ++counts_.repeated;
            std::shared_future<Reading> pending = found->second;
            lock.unlock();
            Reading reading = pending.get();
            if (reading.outcome == Reading::Outcome::Refused && engineFailed()) {
                lasting = false;
            }
            return reading;
        }
        // The future is published before reading starts, so every later thread with the same key
        // waits for this one reading.
        runCache_.emplace(key, promise.get_future().share());
    }
    Reading reading;
    try {
        reading = readUncached(bytes, check.header, key);
    } catch (const std::bad_alloc&) {
        reading = {Reading::Outcome::Refused, "",
                   "The picture needs more memory than is available; it was not read."};
        lasting = false;
    }
    // A Refused reading while the engine has failed may come from that failed start, which a later
    // run may not repeat.
    if (reading.outcome == Reading::Outcome::Refused && engineFailed()) {
        lasting = false;
    }
    promise.set_value(reading);
    return reading;
}

Reading PictureTextService::readUncached(std::span<const std::uint8_t> bytes,
                                         const PictureHeader& header, const PictureKey& key) {
    // Texts were cleaned before they were stored, so a hit is returned as it is.
    if (diskCache_) {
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
    // The recogniser is given back before cleaning, so another thread can take it sooner. If
    // recognise throws, the unique_ptr destroys the recogniser instead of returning it to idle_.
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

bool PictureTextService::engineFailed() const {
    const std::lock_guard lock(mutex_);
    return engineFailure_.has_value();
}

std::unique_ptr<Recogniser> PictureTextService::takeRecogniser(std::string& failure) {
    {
        const std::lock_guard lock(mutex_);
        // Once engineFailure_ is set, no further recogniser is made for the rest of this service's
        // life.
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
        // Two threads that find idle_ empty at once each make a recogniser; if both fail, the
        // later message replaces the earlier one.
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
    // idle_ gains a recogniser only after one was made for an empty pool, so its size never
    // exceeds the most threads that recognised at once.
    idle_.push_back(std::move(recogniser));
}

}  // namespace quorvane::picture
