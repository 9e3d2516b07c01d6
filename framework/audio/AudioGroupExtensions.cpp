/*
 * Renames a group reached through its interface, by a downcast to AudioGroup, which declares
 * SetID.
 */
#include "framework/audio/AudioGroupExtensions.h"

#include <cassert>

#include "framework/audio/AudioGroup.h"
#include "framework/audio/AudioLog.h"

namespace dravent {

IAudioGroup* AudioGroupExtensions::SetID(IAudioGroup* group, std::string id) {
    if (!group) {
        AudioLog(engine::LogType::Warning, "Group not found.");
        return nullptr;
    }
    auto* audioGroup = dynamic_cast<AudioGroup*>(group);
    assert(audioGroup && "groups are AudioGroup records");
    // GetGroup compares current IDs, so asking for the old one later no longer finds this group.
    if (audioGroup) audioGroup->SetID(std::move(id));
    return group;
}

}  // namespace dravent
