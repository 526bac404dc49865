// On Windows, exporting a class exports its implicit and inline members. Elsewhere such a member
// exists only where it is used, so this file uses every one that a client may expect to find.

#include <halvane/ChatFontInfoExBaseImpl.h>
#include <halvane/HalvaneFactory.h>
#include <halvane/MessageViewerBaseImpl.h>
#include <halvane/TextProcessorBaseImpl.h>
#include <halvane/ThumbnailSizeBaseImpl.h>
#include <tessaline/AdvancedFileMessage.h>
#include <tessaline/ConfigService.h>
#include <tessaline/ContactService.h>
#include <tessaline/EcmService.h>
#include <tessaline/HostInterfaces.h>
#include <tessaline/InformationMessage.h>
#include <tessaline/InstantMessage.h>
#include <tessaline/InstantMessageConversationService.h>
#include <tessaline/ParticipantEventMessage.h>
#include <tessaline/PresenceService.h>

namespace VaskelUnified {

template class PropertyNotifierConnectionImpl<std::function<void()>, PropertyNotifierImpl>;

/// Instantiating this uses the copy and move operations, destructor and virtual table of `Class`.
template <class Class>
struct ImplicitMembersOf : Class {
    explicit ImplicitMembersOf(const Class& other) : Class(other) { Class::operator=(other); }
    ImplicitMembersOf(Class&& first, Class&& second) : Class(std::move(first)) {
        Class::operator=(std::move(second));
    }
    ~ImplicitMembersOf() {}  // NOLINT(modernize-use-override): one of the classes has no virtual one
};

template <class Class>
struct DefaultConstructorOf : Class {
    DefaultConstructorOf() {}
};

#define EXPORT_CLASS(X)                   \
    template struct ImplicitMembersOf<X>; \
    template struct DefaultConstructorOf<X>

#define EXPORT_FAMILY(X)        \
    EXPORT_CLASS(X);            \
    EXPORT_CLASS(X##Notifiers); \
    EXPORT_CLASS(X##Observer)

#define EXPORT_GENERATED_FAMILY(X)                                                      \
    EXPORT_FAMILY(X);                                                                   \
    EXPORT_CLASS(X##NotifiersImpl);                                                     \
    template class GeneratedNotifiersImpl<X##NotifiersImpl, X##Notifiers, X##Observer>; \
    template class GeneratedBaseImpl<X, X##Observer, X##NotifiersImpl>

EXPORT_GENERATED_FAMILY(ChatFontInfoEx);
EXPORT_GENERATED_FAMILY(MessageViewer);
EXPORT_GENERATED_FAMILY(TextProcessor);
EXPORT_GENERATED_FAMILY(ThumbnailSize);

EXPORT_FAMILY(AdvancedFileInfo);
EXPORT_FAMILY(AdvancedFileMessage);
EXPORT_FAMILY(ConfigService);
EXPORT_FAMILY(ConfigValue);
EXPORT_FAMILY(Contact);
EXPORT_FAMILY(ContactService);
EXPORT_FAMILY(ConversationMessage);
EXPORT_FAMILY(EcmService);
EXPORT_FAMILY(FilePreviewer);
EXPORT_FAMILY(IMCommandMessage);
EXPORT_FAMILY(IMLabel);
EXPORT_FAMILY(InformationMessage);
EXPORT_FAMILY(InstantMessage);
EXPORT_FAMILY(InstantMessageConversation);
EXPORT_FAMILY(InstantMessageConversationCapabilities);
EXPORT_FAMILY(InstantMessageConversationService);
EXPORT_FAMILY(InstantMessageParticipant);
EXPORT_FAMILY(LifeCycle);
EXPORT_FAMILY(MessageInterval);
EXPORT_FAMILY(ParticipantEventMessage);
EXPORT_FAMILY(Photo);
EXPORT_FAMILY(Presence);
EXPORT_FAMILY(PresenceService);
EXPORT_FAMILY(PrivacyList);
EXPORT_FAMILY(ServiceEvent);
EXPORT_FAMILY(SystemService);
EXPORT_FAMILY(ThumbnailInfo);
EXPORT_FAMILY(UnifiedBusinessObject);
EXPORT_FAMILY(UnifiedService);

EXPORT_CLASS(ContactPhotoCallback);
EXPORT_CLASS(ConversationMessageVisitor);
EXPORT_CLASS(EmoticonRichTextReplaceCallback);
EXPORT_CLASS(FilePreviewCallback);
EXPORT_CLASS(IBrowserAdapter);
EXPORT_CLASS(IMConversationCallback);
EXPORT_CLASS(IMessageViewerCallback);
EXPORT_CLASS(IResourceLoader);
EXPORT_CLASS(InstantMessageTextPreProcessorCallback);
EXPORT_CLASS(ProviderResetDataCallback);
EXPORT_CLASS(UnifiedCallback);

EXPORT_CLASS(Authenticator);
EXPORT_CLASS(FeatureSetAdapter);
EXPORT_CLASS(IDataPersistor);
EXPORT_CLASS(LibraryRecord);
EXPORT_CLASS(PropertyNotifier);
EXPORT_CLASS(PropertyNotifierConnection);
EXPORT_CLASS(PropertyNotifierImpl);
EXPORT_CLASS(ServiceFactory);
EXPORT_CLASS(ServicesDispatcherCallback);
EXPORT_CLASS(UnifiedBusinessObjectNotifiersImpl);
EXPORT_CLASS(UnifiedFactory);

template struct ImplicitMembersOf<HalvaneFactory>;
template struct ImplicitMembersOf<PropertyNotifierImpl::Connection>;

}  // namespace VaskelUnified

template class std::enable_shared_from_this<VaskelUnified::PropertyNotifierImpl>;
template class std::enable_shared_from_this<VaskelUnified::PropertyNotifierImpl::Connection>;
template class std::enable_shared_from_this<VaskelUnified::UnifiedBusinessObjectNotifiersImpl>;
