// Event<Args...>: listeners added and removed by id; invoking is safe while
// listeners add or remove themselves or others (removed ones are skipped,
// added ones wait for the next invoke).
#pragma once
#include <functional>
#include <memory>
#include <vector>

namespace engine {

template <typename... Args>
class Event {
public:
    using Listener = std::function<void(Args...)>;
    using Id = int;

    Id Add(Listener fn) {
        auto e = std::make_shared<Entry>(Entry{nextId_++, std::move(fn), true});
        entries_.push_back(e);
        return e->id;
    }
    void Remove(Id id) {
        for (auto it = entries_.begin(); it != entries_.end(); ++it) {
            if ((*it)->id == id) {
                (*it)->alive = false;
                entries_.erase(it);
                return;
            }
        }
    }
    void RemoveAll() {
        for (auto& e : entries_) e->alive = false;
        entries_.clear();
    }
    size_t Count() const { return entries_.size(); }
    void Invoke(Args... args) {
        auto snapshot = entries_;
        for (auto& e : snapshot) {
            if (e->alive) e->fn(args...);
        }
    }
    void operator()(Args... args) { Invoke(args...); }

private:
    struct Entry {
        Id id;
        Listener fn;
        bool alive;
    };
    std::vector<std::shared_ptr<Entry>> entries_;
    Id nextId_ = 1;
};

}  // namespace engine
