#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

// The numbers of a keeper of counters (the ledger, the purse), which derives from it and alone writes them, and the
// subscribers it tells: each change that moves a value is told once to every subscriber, with the keeper and the
// values before and after; a change that leaves the value as it was tells no one. The keeper decides each number's
// range and its log line before it stores it. A subscription ends with it, when it is replaced or cancelled, or
// when the keeper goes. Main thread only; a listener may subscribe or cancel while it is told.
template <typename TSource, typename TItem, size_t kItems>
class cCounters
{
public:
    using eItem = TItem;
    struct cChange
    {
        TItem item{};
        int32_t before = 0;
        int32_t after = 0;

        bool operator==(const cChange&) const = default;
    };
    using cListener = std::function<void(const TSource&, const cChange&)>;

private:
    struct cListeners
    {
        std::vector<std::pair<int, cListener>> entries;
        int nextId = 1;
    };

public:
    // Tells its listener until it is destroyed or replaced, or the keeper goes.
    class cSubscription
    {
    public:
        cSubscription() = default;
        cSubscription(cSubscription&& other) noexcept
            : m_listeners(std::move(other.m_listeners)), m_id(std::exchange(other.m_id, 0))
        {
        }
        cSubscription& operator=(cSubscription&& other) noexcept
        {
            if (this != &other)
            {
                Cancel();
                m_listeners = std::move(other.m_listeners);
                m_id = std::exchange(other.m_id, 0);
            }
            return *this;
        }
        ~cSubscription() { Cancel(); }

        void Cancel()
        {
            if (const std::shared_ptr<cListeners> listeners = m_listeners.lock())
                std::erase_if(listeners->entries, [this](const auto& entry) { return entry.first == m_id; });
            m_listeners.reset();
            m_id = 0;
        }
        // True while it tells of this keeper's changes.
        bool Watches(const cCounters& keeper) const { return m_id != 0 && m_listeners.lock() == keeper.m_listeners; }

    private:
        friend class cCounters;
        cSubscription(std::weak_ptr<cListeners> listeners, int id) : m_listeners(std::move(listeners)), m_id(id) {}

        std::weak_ptr<cListeners> m_listeners;
        int m_id = 0;
    };

    cCounters(const cCounters&) = delete;
    cCounters& operator=(const cCounters&) = delete;

    int32_t Get(TItem item) const { return m_values[size_t(item)]; }

    [[nodiscard]] cSubscription Subscribe(cListener listener)
    {
        const int id = m_listeners->nextId++;
        m_listeners->entries.emplace_back(id, std::move(listener));
        return cSubscription(m_listeners, id);
    }

protected:
    cCounters() = default;
    ~cCounters() = default;

    // A signed change, through the keeper's Set (its range and log line). The sum stops at the 64-bit limits, which
    // every keeper's range lies far inside: an amount near them would wrap to the other end of the range.
    void Add(TItem item, int64_t amount)
    {
        const int64_t value = Get(item);
        const int64_t sum = amount > 0 && value > INT64_MAX - amount   ? INT64_MAX
                            : amount < 0 && value < INT64_MIN - amount ? INT64_MIN
                                                                       : value + amount;
        static_cast<TSource*>(this)->Set(item, sum);
    }
    // Pays the price whole; false, with nothing changed, when the value does not cover it or the price is below 0.
    [[nodiscard]] bool Spend(TItem item, int32_t price)
    {
        if (price < 0 || price > Get(item))
            return false;
        Add(item, -int64_t(price));
        return true;
    }

    // Stores a value the keeper has already brought into its range, and tells of it when it moved.
    void Store(TItem item, int32_t value)
    {
        int32_t& stored = m_values[size_t(item)];
        const cChange change{item, stored, value};
        if (change.after == change.before)
            return;
        stored = change.after;
        Tell(change);
    }

private:
    // The ones told are those subscribed when the change was made, less any cancelled meanwhile.
    void Tell(const cChange& change) const
    {
        const std::shared_ptr<cListeners> listeners = m_listeners;
        std::vector<int> ids;
        for (const auto& entry : listeners->entries)
            ids.push_back(entry.first);
        for (int id : ids)
        {
            const auto found = std::find_if(listeners->entries.begin(), listeners->entries.end(),
                                            [id](const auto& entry) { return entry.first == id; });
            if (found == listeners->entries.end())
                continue;
            const cListener listener = found->second;
            listener(static_cast<const TSource&>(*this), change);
        }
    }

    // In the order of TItem.
    int32_t m_values[kItems] = {};
    std::shared_ptr<cListeners> m_listeners = std::make_shared<cListeners>();
};
