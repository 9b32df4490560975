// A bounded buffer of the latest entries: once full, each new entry takes
// the place of the oldest, which is counted as dropped. Entries keep their
// storage when the ring is emptied, so a ring of strings that has reached its
// size records without allocating (or at once, when made with a prepare
// step). Used for the log lines and the null audio
// backend's sound calls, which are kept until a test or the driver reads them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace fizz {

template <class T>
class Ring {
 public:
  explicit Ring(std::size_t capacity) : capacity_(capacity > 0 ? capacity : 1) { items_.reserve(capacity_); }
  // Makes every entry now and readies each with `prepare` (reserving its
  // strings), so even the first round of the ring records without allocating.
  template <class Prepare>
  Ring(std::size_t capacity, Prepare prepare) : Ring(capacity) {
    items_.resize(capacity_);
    for (T& item : items_) prepare(item);
  }

  // The place of a new entry, to be filled by the caller; it holds whatever
  // an earlier entry left there (assign every field).
  T& push() {
    ++written_;
    if (count_ < capacity_) {
      const std::size_t at = (start_ + count_) % capacity_;
      ++count_;
      if (at == items_.size()) items_.emplace_back();
      return items_[at];
    }
    T& oldest = items_[start_];
    start_ = (start_ + 1) % capacity_;
    ++dropped_;
    return oldest;
  }

  std::size_t size() const { return count_; }
  std::size_t capacity() const { return capacity_; }
  // Entries lost to newer ones since the last clear.
  std::uint64_t dropped() const { return dropped_; }
  // Entries pushed over the ring's life; an entry's number is its count at the time.
  std::uint64_t written() const { return written_; }
  // The i-th kept entry, oldest first.
  const T& operator[](std::size_t i) const { return items_[(start_ + i) % capacity_]; }

  // The kept entries, oldest first.
  std::vector<T> copy() const {
    std::vector<T> out;
    out.reserve(count_);
    for (std::size_t i = 0; i < count_; ++i) out.push_back((*this)[i]);
    return out;
  }
  // Forgets the entries and the dropped count; storage stays for reuse.
  void clear() {
    start_ = count_ = 0;
    dropped_ = 0;
  }

 private:
  std::vector<T> items_;
  std::size_t capacity_;
  std::size_t start_ = 0;
  std::size_t count_ = 0;
  std::uint64_t dropped_ = 0;
  std::uint64_t written_ = 0;
};

}  // namespace fizz
