/*
 * Keeps the list of opened drives and the selected index for access methods that hold one handle
 * per drive. ScanDrives fills the list; DeInitMe, which the destructor also runs, closes the
 * handles and empties it. Lookups by index check the range first, so after DeInitMe SelectedHandle
 * gives -1 although m_selected keeps its value.
 */
#include "ripper/CDAccessDrives.h"

namespace quillon {

CDAccessDrives::CDAccessDrives(std::shared_ptr<DeviceTransport> transport)
    : m_transport(std::move(transport))
{
}

CDAccessDrives::~CDAccessDrives()
{
    // Named with its class because virtual dispatch in a destructor stops at this class anyway;
    // m_transport is still alive here.
    CDAccessDrives::DeInitMe();
}

int CDAccessDrives::ScanDrives(bool readWrite, void (*named)(CDAccessDrives&, CDDevice&))
{
    m_devices.clear();
    for (const QString& path : m_transport->Devices()) {
        CDDevice device;
        device.path = path;
        device.handle = m_transport->Open(path, readWrite);
        if (device.handle < 0)
            continue;
        // The handle is already open, so named() may send commands through it; the entry is copied
        // into the list only afterwards, with its names.
        named(*this, device);
        m_devices.push_back(device);
    }
    if (m_devices.empty())
        return CDFailed;
    m_initialised = true;
    return CDOk;
}

int CDAccessDrives::DeInitMe()
{
    if (m_initialised) {
        for (CDDevice& device : m_devices) {
            if (device.handle >= 0)
                m_transport->Close(device.handle);
            device.handle = -1;
            device.path.clear();
        }
        m_devices.clear();
    }
    return CDOk;
}

int CDAccessDrives::SelectDevice(int index)
{
    if (index < 0 || index > DeviceCount() - 1)
        return CDOutOfRange;
    m_selected = index;
    return CDOk;
}

QString CDAccessDrives::DeviceChar(int index) const
{
    return index >= 0 && index < DeviceCount() ? m_devices[static_cast<size_t>(index)].path : QString();
}

QString CDAccessDrives::DeviceName(int index) const
{
    if (index < 0 || index >= DeviceCount())
        return {};
    const CDDevice& device = m_devices[static_cast<size_t>(index)];
    return device.Vendor + QLatin1Char(' ') + device.Product + QLatin1Char(' ') + device.Revision;
}

int CDAccessDrives::SelectedHandle() const
{
    return m_selected >= 0 && m_selected < DeviceCount() ? m_devices[static_cast<size_t>(m_selected)].handle : -1;
}

} // namespace quillon
