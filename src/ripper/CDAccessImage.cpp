/*
 * Passes CD access on to a DiscReader, naming the disc by its path in each call about it, so no
 * handle is kept here. InitMe lists the reader's devices with their names, SelectDevice stores an
 * index into that list, and Selected checks the index again on use, giving null when nothing is
 * selected. The reader fills a buffer in READ TOC form, which TOCFromBuffer parses as for the
 * drive methods.
 */
#include "ripper/CDAccessImage.h"

#include "ripper/CDAccessSPTI.h"

namespace quillon {

CDAccessImage::CDAccessImage(std::shared_ptr<DiscReader> reader) : m_reader(std::move(reader))
{
}

int CDAccessImage::InitMe()
{
    // Cleared first so that a repeated call does not list the devices twice.
    m_devices.clear();
    for (const QString& path : m_reader->Devices())
        m_devices.push_back({path, m_reader->Names(path)});
    if (m_devices.empty())
        return CDFailed;
    return CDOk;
}

int CDAccessImage::DeInitMe()
{
    // The list and the selection stay usable.
    return CDOk;
}

int CDAccessImage::SelectDevice(int index)
{
    if (index < 0 || index > DeviceCount() - 1)
        return CDOutOfRange;
    m_selected = index;
    return CDOk;
}

QString CDAccessImage::DeviceChar(int index) const
{
    return index >= 0 && index < DeviceCount() ? m_devices[static_cast<size_t>(index)].path : QString();
}

QString CDAccessImage::DeviceName(int index) const
{
    if (index < 0 || index >= DeviceCount())
        return {};
    const DriveNames& n = m_devices[static_cast<size_t>(index)].names;
    return n.vendor + QLatin1Char(' ') + n.product + QLatin1Char(' ') + n.revision;
}

const CDAccessImage::Device* CDAccessImage::Selected() const
{
    return m_selected >= 0 && m_selected < DeviceCount() ? &m_devices[static_cast<size_t>(m_selected)] : nullptr;
}

int CDAccessImage::GetTOC(std::unique_ptr<CDTOC>& toc)
{
    const Device* device = Selected();
    if (!device)
        return CDNoDevice;
    uint8_t buffer[TOCBufferSize] = {};
    auto table = std::make_unique<CDTOC>();
    // The buffer is parsed only if the read succeeded, and toc is changed only if both did.
    if (!m_reader->ReadTOC(device->path, buffer) || !TOCFromBuffer(buffer, *table))
        return CDFailed;
    toc = std::move(table);
    return CDOk;
}

int CDAccessImage::ReadSectorsRAW(int32_t lba, int32_t sectors, void* ptr)
{
    const Device* device = Selected();
    // No selection and a failed read both give CDReadFailed here, whereas GetTOC and the tray
    // methods return CDNoDevice for the first.
    return device && m_reader->ReadAudio(device->path, lba, sectors, ptr) ? CDOk : CDReadFailed;
}

int CDAccessImage::OpenCD()
{
    const Device* device = Selected();
    if (!device)
        return CDNoDevice;
    return m_reader->Eject(device->path) ? CDOk : CDFailed;
}

int CDAccessImage::CloseCD()
{
    const Device* device = Selected();
    if (!device)
        return CDNoDevice;
    return m_reader->CloseTray(device->path) ? CDOk : CDFailed;
}

} // namespace quillon
