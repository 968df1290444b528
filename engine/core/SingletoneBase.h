#pragma once

// Base of every service singleton. Construction registers the object at the front of one process-wide
// registry; DestroyAll destroys the registered objects newest first.
class SingletoneBase
{
public:
    SingletoneBase();
    virtual ~SingletoneBase();
    SingletoneBase(const SingletoneBase&) = delete;
    SingletoneBase& operator=(const SingletoneBase&) = delete;

    // Destroys every registered object, front (newest) to back. Objects created by a destructor on the way
    // are destroyed in the same call.
    static void DestroyAll();
    // Moves b so that it is destroyed right before a. Nothing happens when either is not registered.
    static void DestroyBefore(SingletoneBase* a, SingletoneBase* b);
    // Moves (or adds) s to the back, so it dies after every object registered so far.
    static void DestroyLast(SingletoneBase* s);
};
